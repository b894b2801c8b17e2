// tests/app/show_test.cpp -- the show's front door without a window: the stage it names for each
// state, the hand-off hold, and the drive's replay on scene objects of the caller's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "actors/actor.h"
#include "app/globals.h"
#include "app/loading.h"
#include "app/show.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "tests/support/program_state.h"

namespace {

struct StageCase {
    const char *name;
    ScreenState screen;
    bool started;
    DriveState drive;
    bool waiting;
    show::Stage expected;
};
const StageCase stageCases[] = {
    {"TitleWithTheTitlesIn", Title, false, FreeLoop, false, show::Stage::WaitingForD},
    {"LoadRequested", LoadRequested, false, FreeLoop, false, show::Stage::Loading},
    {"LoadingFirstText", LoadingFirst, false, FreeLoop, false, show::Stage::Loading},
    {"LoadingSecondText", LoadingSecond, false, FreeLoop, false, show::Stage::Loading},
    {"DriveBeforeD", Drive, false, FreeLoop, false, show::Stage::FreeLoop},
    {"DriveAfterDStillLooping", Drive, true, FreeLoop, false, show::Stage::Synchronising},
    {"LeadParked", Drive, true, LeadParked, false, show::Stage::Synchronising},
    {"BothDrive", Drive, true, BothDrive, false, show::Stage::Synchronising},
    {"CameraRun", Drive, true, CameraRun, false, show::Stage::CameraRun},
    {"CameraWaits", Drive, true, CameraRun, true, show::Stage::Waiting},
    {"EndScreen", End, true, CameraRun, false, show::Stage::EndScreen},
};

class ShowStage : public ::testing::TestWithParam<StageCase> {
protected:
    void TearDown() override { resetProgramState(); }
};

TEST_P(ShowStage, NamesWhereTheShowIs) {
    const StageCase &c = GetParam();
    resetProgramState();
    screenState = c.screen;
    driveStarted = c.started;
    driveState = c.drive;
    driveWaiting = c.waiting;
    EXPECT_EQ(show::stage(), c.expected);
    EXPECT_STREQ(show::stageName(c.expected), show::stageName(show::stage()));
}

INSTANTIATE_TEST_SUITE_P(Table, ShowStage, ::testing::ValuesIn(stageCases),
                         [](const ::testing::TestParamInfo<StageCase> &p) {
                             return std::string(p.param.name);
                         });

TEST(ShowStageNames, EveryStageHasItsOwnName) {
    std::vector<std::string> names;
    for (int i = 0; i < show::stageCount; ++i)
        names.push_back(show::stageName(static_cast<show::Stage>(i)));
    EXPECT_EQ(names,
              (std::vector<std::string>{"TitlesFlying", "WaitingForD", "Loading", "FreeLoop", "Synchronising",
                                        "CameraRun", "Waiting", "EndScreen", "Ended"}));
}

// The recorder holds the hand-off for a fixed number of frames: the loader ends as always (so an
// exit never waits on it), but the show does not see it until the hold is released.
std::atomic<bool> loaderRan{false};
int quickLoader() {
    loaderRan = true;
    return 0;
}

TEST(ShowHandOffHold, HidesTheLoadersEndUntilReleased) {
    loading::reset();
    loaderRan = false;
    show::holdHandOff(true);
    loading::start(quickLoader);
    loading::waitForEnd();
    EXPECT_TRUE(loaderRan);
    EXPECT_FALSE(loading::ready()) << "held: the loading screen goes on";
    show::holdHandOff(false);
    EXPECT_TRUE(loading::ready());
    loading::reset();
}

// A street of `samples` samples along x (sample i at x = i), so a rider's x tells the sample.
PathCurve countingPath(int samples) {
    const PathPoint ends[2] = {{0, 0, 0}, {static_cast<double>(samples), 0, 0}};
    return PathCurve(2, ends, samples, Linear, 0, 0);
}

struct ReplaySeen {
    std::vector<show::Stage> stages; // each stage once, in the order of its first tick
    int ticks = 0;
};

void seeTick(const show::Tick &tick, const SceneObjects &, void *user) {
    auto &seen = *static_cast<ReplaySeen *>(user);
    if (seen.stages.empty() || seen.stages.back() != tick.stage)
        seen.stages.push_back(tick.stage);
    ++seen.ticks;
}

// The checker replays the script while a show may be running in the same process: the replay runs
// the whole script round and leaves every variable and scene object as it found them.
TEST(ShowReplay, PlaysTheScriptRoundAndLeavesTheShowAsItWas) {
    Actor lead{Model3ds{}};
    Actor second{Model3ds{}};
    PathCurve leadPath = countingPath(250);
    PathCurve secondPath = countingPath(450);
    PathCurve cameraPath = countingPath(700);
    Camera camera;
    SceneObjects objects;
    objects.leadActor = &lead;
    objects.secondActor = &second;
    objects.street2Path = &leadPath;
    objects.streetPath = &secondPath;
    objects.cameraPath = &cameraPath;
    objects.camera = &camera;

    resetProgramState();
    screenState = LoadingSecond;
    driveState = CameraRun;
    driveStarted = true;
    lapCounter = 7;
    cameraPathIndex = 123;
    blurEnabled = false;
    const ProgramState before = programState;
    const SceneObjects own = sceneObjects;

    ReplaySeen seen;
    show::replayDrive(objects, 320, 5000, seeTick, &seen);
    EXPECT_EQ(seen.stages, (std::vector<show::Stage>{show::Stage::FreeLoop, show::Stage::Synchronising,
                                                     show::Stage::CameraRun, show::Stage::Waiting,
                                                     show::Stage::FreeLoop}));
    EXPECT_LT(seen.ticks, 5000) << "the script came back round by itself";
    EXPECT_EQ(testsupport::programStateChanges(before, programState), "");
    EXPECT_EQ(testsupport::sceneObjectChanges(own, sceneObjects), "");
    resetProgramState();
}

} // namespace
