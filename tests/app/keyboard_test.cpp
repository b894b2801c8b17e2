// tests/app/keyboard_test.cpp -- the key table: toggles in both letter cases, screens, the drive
// restart, keys that need scene objects, and key l in each program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "app/show.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "tests/support/program_state.h"
#include "tests/support/report_capture.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::programStateChanges;

// What the keyboard callback would have done in GL, recorded.
struct Recorded {
    int leaveDriveCalls = 0;
    // The screen at the moment of the latest call, which shows whether the handler acted before or
    // after it changed screenState; -1 until a call comes.
    int stateAtLeaveDrive = -1;
    // One entry for each call, in order, so both the number of calls and their values can be
    // checked.
    std::vector<bool> culling;
    int adjustBlurCalls = 0;
};
// At namespace scope because the recording functions are plain functions and have no fixture to
// write into.
Recorded recorded;

void recordLeaveDrive() {
    ++recorded.leaveDriveCalls;
    recorded.stateAtLeaveDrive = screenState;
}
void recordCulling(bool on) { recorded.culling.push_back(on); }
void recordAdjustBlur() { ++recorded.adjustBlurCalls; }
// The entries are matched by position: leaving the drive, culling, then the blur adjustment.
const KeyActions recordingActions = {recordLeaveDrive, recordCulling, recordAdjustBlur};

// Runs the key table without a GL context: keys go to handleKey with the recorders in place of the
// real GL actions. State is reset both before and after each test, so tests sharing a process do
// not affect each other.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgramState();
        recorded = Recorded{};
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the shared pointers are
        // cleared while the objects still exist.
        sceneObjects = SceneObjects{};  // the tests' own objects, which they delete themselves
        resetProgramState();
    }
    void press(unsigned char key) { handleKey(key, recordingActions); }
    // Presses `key` with standard output caught, and gives what it printed.
    std::string pressAndRead(unsigned char key) {
        // Tests run side by side in separate processes: each gets a folder of its own.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Names of parameterized tests contain slashes, which would make nested folders; the loop
        // below turns them into underscores.
        std::string folder = std::string("keyboard_") + test->test_suite_name() + "_" + test->name();
        for (char& c : folder)
            c = c == '/' ? '_' : c;
        const std::string path = testsupport::makeScratchDir(folder) + "/stdout.txt";
        {
            // The inner block ends the capture before the file is read back.
            testsupport::StdoutToFile out(path);
            press(key);
        }
        return testsupport::readFile(path);
    }
};

struct ToggleCase {
    const char* name;
    unsigned char key;
    // Points at the live variable, so the test can both read and set it, and can recognise the
    // culling flag by its address.
    bool* flag;
};
// Each letter has a row for both cases, because the handler has to accept either one; the digit 0
// needs only one row.
const ToggleCase toggleCases[] = {
    {"Zero", '0', &paused},           {"LowerB", 'b', &cullBackFaces}, {"UpperB", 'B', &cullBackFaces},
    {"LowerC", 'c', &showPathDebug},  {"UpperC", 'C', &showPathDebug}, {"LowerH", 'h', &drawSky},
    {"UpperH", 'H', &drawSky},        {"LowerO", 'o', &showAxes},      {"UpperO", 'O', &showAxes},
    {"LowerP", 'p', &blurEnabled},    {"UpperP", 'P', &blurEnabled},   {"LowerS", 's', &shadowsEnabled},
    {"UpperS", 'S', &shadowsEnabled}, {"LowerT", 't', &drawTerrain},   {"UpperT", 'T', &drawTerrain},
};

class KeyboardToggleTest : public KeyboardTest, public ::testing::WithParamInterface<ToggleCase> {};

// Presses the key once from each value of the flag, so a key that merely set a fixed value would
// fail. For b, cullBackFaces starts true: the first press gives false, the second gives true, and
// the recorded culling calls must be false, then true.
TEST_P(KeyboardToggleTest, FlipsItsOwnFlagOnlyAndBack) {
    const ToggleCase& c = GetParam();
    const bool initial = *c.flag;
    // Copied before the press. The flag is then put back by hand, so any remaining difference
    // belongs to another variable.
    const ProgramState expected = programState;
    press(c.key);
    EXPECT_EQ(*c.flag, !initial);
    *c.flag = initial;
    EXPECT_EQ(programStateChanges(expected, programState), "") << "another variable changed";
    *c.flag = !initial;
    // The flag was set to the flipped value by hand just before, so this press has to bring the
    // initial value back.
    press(c.key);
    EXPECT_EQ(*c.flag, initial);
    // Only b reaches GL, at once, with the flag's new value each time.
    const bool isCulling = c.flag == &cullBackFaces;
    const std::vector<bool> expectedCulling =
        isCulling ? std::vector<bool>{!initial, initial} : std::vector<bool>{};
    EXPECT_EQ(recorded.culling, expectedCulling);
    // Neither count can be negative, so a sum of 0 means that neither action was called.
    EXPECT_EQ(recorded.leaveDriveCalls + recorded.adjustBlurCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardToggleTest, ::testing::ValuesIn(toggleCases),
                         [](const ::testing::TestParamInfo<ToggleCase>& p) {
                             return std::string(p.param.name);
                         });

// Keys outside the table change nothing and print nothing, on every screen.
TEST_F(KeyboardTest, UnlistedKeysAreIgnored) {
    // Besides letters and digits without a function, this covers control codes and values above
    // 127, which would be negative in a signed char.
    const unsigned char unlisted[] = {'a', 'A',  'e', 'x', 'X', 'z', 'Z', '1', '9',
                                      ' ', '\r', '-', '=', 0,   127, 200, 255};
    for (ScreenState state : {Title, Drive, LoadingFirst, End}) {
        screenState = state;
        // Copied after the screen is set, so that the test's own change is not reported as one
        // made by the key.
        const ProgramState before = programState;
        for (unsigned char key : unlisted) {
            // The key is shown as a number since several of these characters cannot be printed.
            EXPECT_EQ(pressAndRead(key), "") << "key " << int(key);
            EXPECT_EQ(programStateChanges(before, programState), "") << "key " << int(key) << " in state " << state;
        }
    }
    EXPECT_EQ(recorded.leaveDriveCalls + recorded.adjustBlurCalls, 0);
    EXPECT_TRUE(recorded.culling.empty());
}

TEST_F(KeyboardTest, PlusPrintsItsWordWithoutNewline) {
    const ProgramState before = programState;
    // The whole output is compared, so a trailing newline would fail.
    EXPECT_EQ(pressAndRead('+'), "fuck");
    EXPECT_EQ(programStateChanges(before, programState), "");
}

class KeyboardEscapeTest : public KeyboardTest, public ::testing::WithParamInterface<ScreenState> {};

// Escape works in every state, the end screen included: the end screen's GL state first, then End.
TEST_P(KeyboardEscapeTest, LeavesForTheEndScreen) {
    screenState = GetParam();
    press(show::escapeKey);
    EXPECT_EQ(recorded.leaveDriveCalls, 1);
    // Still the old screen, so the action ran before screenState became End. With End as the
    // parameter both orders look the same; the other parameters show the difference.
    EXPECT_EQ(recorded.stateAtLeaveDrive, GetParam());
    EXPECT_EQ(screenState, End);
    press(show::escapeKey);
    EXPECT_EQ(recorded.leaveDriveCalls, 2); // a second Escape builds the end screen again
    EXPECT_EQ(screenState, End);
}

// No name generator is given, so the tests are numbered 0 to 5 in this order.
INSTANTIATE_TEST_SUITE_P(AllScreens, KeyboardEscapeTest,
                         ::testing::Values(Title, Drive, LoadingFirst, LoadingSecond, LoadRequested, End));

// One press of d: the screen and the started flag before it, and both after it. On the title
// screen the key only requests loading and leaves the flag alone; on the other screens listed it
// sets the flag if it was clear.
struct DCase {
    const char* name;
    ScreenState screen;
    bool startedBefore;
    ScreenState screenAfter;
    bool startedAfter;
};
// Without scene objects (none are loaded here) the restart branch is ignored.
const DCase dCases[] = {
    {"TitleRequestsLoading", Title, false, LoadRequested, false},
    {"TitleWithRequestStillRequestsLoading", Title, true, LoadRequested, true},
    {"RequestedLoadingStartsDrive", LoadRequested, false, LoadRequested, true},
    {"LoadingStartsDrive", LoadingFirst, false, LoadingFirst, true},
    {"SecondDuringLoadingIgnored", LoadingSecond, true, LoadingSecond, true},
    {"DriveStarts", Drive, false, Drive, true},
    {"EndStarts", End, false, End, true},
    {"EndWithoutSceneIgnored", End, true, End, true},
};

class KeyboardDTest : public KeyboardTest, public ::testing::WithParamInterface<DCase> {};

TEST_P(KeyboardDTest, BothCases) {
    for (unsigned char key : {'d', 'D'}) {
        // Each letter needs a fresh start. Without the reset and the two assignments, the title
        // row would meet D with LoadRequested already set, and D would start the drive instead of
        // requesting loading.
        resetProgramState();
        screenState = GetParam().screen;
        driveStarted = GetParam().startedBefore;
        press(key);
        EXPECT_EQ(screenState, GetParam().screenAfter) << key;
        EXPECT_EQ(driveStarted, GetParam().startedAfter) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardDTest, ::testing::ValuesIn(dCases),
                         [](const ::testing::TestParamInfo<DCase>& p) { return std::string(p.param.name); });

// A drive with a camera and a camera path, in the middle of its camera run.
class KeyboardSceneTest : public KeyboardTest {
protected:
    void SetUp() override {
        // The base class resets the program state, so it must run before the values below are set.
        KeyboardTest::SetUp();
        sceneCamera = std::make_unique<Camera>();
        scenePath = makePath();
        actor = std::make_unique<Actor>(Model3ds{});
        // The shared pointers only borrow these objects; the fixture's unique_ptr members own
        // them.
        camera = sceneCamera.get();
        cameraPath = scenePath.get();
        leadActor = actor.get();

        // A started drive on the Drive screen is what sends d to the restart branch. The values
        // that follow differ from those a restart leaves, such as lapCounter 1 against 0, so a
        // missed reset shows.
        screenState = Drive;
        driveStarted = true;
        driveState = CameraRun;
        driveWaiting = true;
        lapCounter = 1;
        cameraPathIndex = 570;
        cameraTarget = {1, 2, 3, 4, 5, 6};
        camera->track(9, 9, 9, 1, 1, 1);
        camera->mode = Follow;
        camera->track(20, 21, 22, 1, 0, 0);
        // A position that can be recognised later: the test of ignored keys expects to find 4
        // again.
        cameraPath->setCurrent(4);
    }
    // Builds an identical path on each call, so a test can step a second copy to work out what the
    // scene's own path should have done.
    static std::unique_ptr<PathCurve> makePath() {
        const PathPoint points[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 10}, {0, 5, 20}};
        return std::make_unique<PathCurve>(4, points, 7, Linear, 0, 0);
    }
    std::unique_ptr<Camera> sceneCamera;
    std::unique_ptr<PathCurve> scenePath;
    std::unique_ptr<Actor> actor;
    testsupport::ReportCapture reports;
};

// Checks the restart against freshly built objects instead of written numbers: a new Camera for
// the view and a second path for the camera target.
TEST_F(KeyboardSceneTest, DRestartsAStartedDrive) {
    press('D');
    EXPECT_EQ(lapCounter, 0);
    EXPECT_FALSE(driveStarted);
    EXPECT_EQ(driveState, FreeLoop);
    EXPECT_FALSE(driveWaiting);

    const Camera fresh;
    EXPECT_EQ(camera->mode, fresh.mode);
    EXPECT_EQ(camera->eye.x, fresh.eye.x);
    EXPECT_EQ(camera->eye.y, fresh.eye.y);
    EXPECT_EQ(camera->eye.z, fresh.eye.z);
    EXPECT_EQ(camera->center.x, fresh.center.x);
    EXPECT_EQ(camera->center.z, fresh.center.z);

    // The camera target is the first sample and its raw step, and the path has moved on past it.
    auto reference = makePath();
    PathPoint first{};
    double dx = 0, dy = 0, dz = 0;
    int index = -1;
    // Takes one step on the untouched copy. The handler must have done the same arithmetic on the
    // scene's path, which is why the values below are compared exactly.
    reference->step(first, &dx, &dy, &dz, true, false, &index);
    EXPECT_EQ(cameraPathIndex, 0);
    EXPECT_EQ(cameraTarget.px, first.x);
    EXPECT_EQ(cameraTarget.py, first.y);
    EXPECT_EQ(cameraTarget.pz, first.z);
    EXPECT_EQ(cameraTarget.dx, dx);
    EXPECT_EQ(cameraTarget.dy, dy);
    EXPECT_EQ(cameraTarget.dz, dz);
    // Both paths must stand at the same place after that one step, although the scene's path began
    // at 4.
    EXPECT_EQ(cameraPath->current, reference->current);
}

// A first d after a restart starts the drive again; the next one restarts it again.
TEST_F(KeyboardSceneTest, DAlternatesStartAndRestart) {
    // SetUp leaves the drive started, so the first press is already a restart.
    press('d');
    EXPECT_FALSE(driveStarted);
    press('d');
    EXPECT_TRUE(driveStarted);
    // The first restart left FreeLoop behind, so another state is needed to see the second one
    // reset it.
    driveState = BothDrive;
    press('d');
    EXPECT_FALSE(driveStarted);
    EXPECT_EQ(driveState, FreeLoop);
}

// While the loader may still be storing the objects, d and m must not touch them.
TEST_F(KeyboardSceneTest, SceneKeysIgnoredBeforeTheLoaderHasEnded) {
    for (ScreenState state : {Title, LoadRequested, LoadingFirst, LoadingSecond, End}) {
        screenState = state;
        // With the flag set, d would take the restart branch if the screen did not hold it back.
        driveStarted = true;
        const int tiltModeBefore = leadActor->tiltMode;
        const int tiltTicksBefore = leadActor->tiltTicks;
        press('m');
        press('M');
        EXPECT_EQ(leadActor->tiltMode, tiltModeBefore) << state;
        EXPECT_EQ(leadActor->tiltTicks, tiltTicksBefore) << state;
        // On the title screen d is not ignored but requests loading, so only m is tried there.
        if (state != Title) {
            press('d');
            EXPECT_TRUE(driveStarted) << state;
            // The 1, the 4 and Follow are the values from SetUp; a restart would have changed
            // them.
            EXPECT_EQ(lapCounter, 1) << state;
            EXPECT_EQ(cameraPath->current, 4) << state;
            EXPECT_EQ(camera->mode, Follow) << state;
        }
    }
}

TEST_F(KeyboardSceneTest, MTiltsTheLeadActorForTenTicks) {
    for (unsigned char key : {'m', 'M'}) {
        // A new actor for each letter, so M is not tested on one that m has already tilted. The
        // assignment deletes the old actor, so leadActor must be pointed at the new one before the
        // press.
        actor = std::make_unique<Actor>(Model3ds{});
        leadActor = actor.get();
        Actor reference{Model3ds{}};
        // A direct call with 10 gives the expected fields, so the test need not know how a tilt is
        // stored.
        reference.startTilt(10);
        press(key);
        EXPECT_EQ(leadActor->tiltMode, reference.tiltMode) << key;
        EXPECT_EQ(leadActor->tiltTicks, reference.tiltTicks) << key;
        EXPECT_EQ(leadActor->tiltCounter, reference.tiltCounter) << key;
    }
}

TEST_F(KeyboardSceneTest, MWithoutLeadActorIsIgnored) {
    // The screen is still Drive, so the null pointer is the only reason for m to do nothing.
    leadActor = nullptr;
    const ProgramState before = programState;
    press('m');
    EXPECT_EQ(programStateChanges(before, programState), "");
}

// The recorder only counts, so an unchanged state shows that the handler itself leaves the capture
// rate alone and passes the work on for both letter cases.
TEST_F(KeyboardTest, LHandsOverToTheBlurVariant) {
    const ProgramState before = programState;
    press('l');
    press('L');
    EXPECT_EQ(recorded.adjustBlurCalls, 2);
    EXPECT_EQ(programStateChanges(before, programState), "");
}

} // namespace
