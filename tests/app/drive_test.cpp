// tests/app/drive_test.cpp -- the drive script tick by tick on the asset pack's riders and paths.
//
// The script is run from program start with a synchronise request made when the lead rider has
// just handed out sample 100, and again after the script's own restart. Tick 1 is the first tick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "app/drive.h"
#include "app/keyboard.h"
#include "app/globals.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "paths/point_file.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int parked = -1;    // the rider stands at the parking place (0, -50, 0)
constexpr int anyValue = -2;  // not checked in this row

using testsupport::loadPackPath;

void resetRider(Actor& actor) {
    actor.position = {0, 0, 0};
    actor.heading = 0;
    actor.tiltMode = NotTilting;
    actor.tiltTicks = 80;
    actor.tiltCounter = 1;
    actor.spinAngle = 0;
}

class DriveFixture : public ::testing::Test {
protected:
    // Riders and paths are read once: reading the riders' models is the slow part.
    static void SetUpTestSuite() {
        testsupport::ScopedWorkDir workDir(testsupport::packDir());
        testsupport::ReportCapture reports;
        leadActor = new Actor(2);
        secondActor = new Actor(1);
        street2Path = loadPackPath("street_2.ase", 250);
        streetPath = loadPackPath("street.ase", 450);
        cameraPath = loadPackPath("cam.ASE", 700);
        packReports = reports.lines();
    }
    static void TearDownTestSuite() { sceneObjects.releaseLoaded(); }

    void SetUp() override {
        ASSERT_TRUE(packReports.empty()) << "the pack did not load cleanly: " << packReports.front();
        ASSERT_GE(street2Path->controlCount, 2);
        ASSERT_GE(streetPath->controlCount, 2);
        ASSERT_GE(cameraPath->controlCount, 2);
        resetRider(*leadActor);
        resetRider(*secondActor);
        street2Path->rewind();
        streetPath->rewind();
        cameraPath->rewind();
        camera = new Camera();
        resetProgramState();
        screenState = Drive;
    }
    void TearDown() override {
        delete camera;
        camera = nullptr;
        resetProgramState();
    }

    // One tick; a synchronise request (key d) follows the tick in which the lead rider of the
    // free loop hands out sample 100, when none is pending.
    void tick(bool requestAtLead100 = true) {
        updateDrive(0);
        ++ticks;
        if (requestAtLead100 && !driveStarted && driveState == FreeLoop && street2Path->current == 101)
            driveStarted = true;
    }
    void runTo(int lastTick, bool requestAtLead100 = true) {
        while (ticks < lastTick)
            tick(requestAtLead100);
    }

    // Where the rider stands: the path's sample `index` (as floats) or the parking place.
    static void expectRider(const Actor& actor, const PathCurve& path, int index, const char* who) {
        if (index == anyValue)
            return;
        const PathPoint at = index == parked ? PathPoint{0, -50, 0} : path.samplePoints[index];
        EXPECT_EQ(actor.position.x, static_cast<float>(at.x)) << who << " at " << index;
        EXPECT_EQ(actor.position.y, static_cast<float>(at.y)) << who << " at " << index;
        EXPECT_EQ(actor.position.z, static_cast<float>(at.z)) << who << " at " << index;
        if (index == parked) {
            EXPECT_EQ(actor.heading, 0) << who;
        }
    }

    int ticks = 0;
    static std::vector<std::string> packReports;
};

std::vector<std::string> DriveFixture::packReports;

// One row of the script's run: the state after the tick and what it handed out.
struct Row {
    int tick;
    int state;
    int lead;        // sample the lead rider stands on, or parked
    int second;      // sample the second rider stands on, or parked
    int camera;      // cameraPathIndex, or anyValue
    bool arrived;    // cameraArrived
    bool waiting;    // driveWaiting
    int laps;        // lapCounter
    bool started;    // driveStarted
    int leadNext;    // street2Path->current after the tick, or anyValue
    int secondNext;  // streetPath->current after the tick, or anyValue
    const char* what;
};
void PrintTo(const Row& c, std::ostream* out) { *out << c.what; }

const Row script[] = {
    {100, FreeLoop, 99, 99, 0, true, false, 0, false, 100, 100, "FreeLoop"},
    {101, FreeLoop, 100, 100, 0, true, false, 0, true, 101, 101, "RequestAtLead100"},
    {151, FreeLoop, 150, 150, 0, true, false, 0, true, 151, 151, "LeadAt150"},
    {152, LeadParked, parked, 151, 0, true, false, 0, true, 0, 152, "LeadParkedAfter151"},
    {153, LeadParked, parked, 152, 0, true, false, 0, true, 0, 153, "SecondFinishesItsLoop"},
    {301, LeadParked, parked, 300, 0, true, false, 0, true, 0, 301, "SecondAt300"},
    {302, BothParked, parked, parked, 0, true, false, 0, true, 0, 0, "SecondParkedAfter301"},
    {303, SecondStarts, parked, parked, 0, true, false, 0, true, 0, 0, "BothParkedOneTick"},
    {304, SecondStarts, parked, 0, 0, true, false, 0, true, 0, 1, "SecondStartsAtZero"},
    {403, SecondStarts, parked, 99, 0, true, false, 0, true, 0, 100, "LeadStillParked"},
    {404, BothDrive, parked, 100, 0, true, false, 0, true, 0, 101, "SecondAt100"},
    {405, BothDrive, 0, 101, 0, true, false, 0, true, 1, 102, "LeadJoinsAtZero"},
    {444, CameraRun, 39, 140, 0, true, false, 0, true, 40, 141, "CameraRunAtSecond140"},
    {445, CameraRun, 40, 141, 0, false, false, 0, true, 41, 142, "CameraHandedSample0"},
    {494, CameraRun, 89, 190, 0, false, false, 0, true, anyValue, anyValue, "FiftiethPanIn"},
    {495, CameraRun, 90, 191, 0, true, false, 0, true, anyValue, anyValue, "CameraPlacedOnSample0"},
    {496, CameraRun, 91, 192, 1, true, false, 0, true, anyValue, anyValue, "CameraFollows"},
    {654, CameraRun, 249, 350, 159, true, false, 0, true, 0, anyValue, "LeadAtItsEnd"},
    {655, CameraRun, 0, 351, 160, true, false, 0, true, 1, anyValue, "LeadWrapsAtFullEnd"},
    {753, CameraRun, 98, 449, 258, true, false, 0, true, anyValue, 0, "SecondAtItsEnd"},
    {754, CameraRun, 99, 0, 259, true, false, 0, true, anyValue, 1, "SecondWrapsAtFullEnd"},
    {864, CameraRun, 209, 110, 369, true, false, 0, true, 210, anyValue, "CameraAt369"},
    {865, CameraRun, 210, 111, 370, true, false, 0, true, 0, anyValue, "LeadJumpsBackAtCamera370"},
    {866, CameraRun, 0, 112, 371, true, false, 0, true, 1, anyValue, "LeadFromZero"},
    {1065, CameraRun, 199, 311, 570, true, false, 0, true, anyValue, anyValue, "CameraHandedSample570"},
    {1066, CameraRun, 200, 312, 570, true, true, 0, true, anyValue, anyValue, "CameraWaits"},
    {1204, CameraRun, 88, 0, 570, true, true, 0, true, anyValue, 1, "SecondLapStart"},
    {1205, CameraRun, 89, 1, 570, true, true, 1, true, 120, 280, "FirstLapJumpsAhead"},
    {1206, CameraRun, 120, 280, 570, true, true, 1, true, 121, 281, "RidersAtTheJumps"},
    {1376, CameraRun, 40, 0, 570, true, true, 1, true, anyValue, 1, "SecondLapStartAgain"},
    {1377, FreeLoop, 41, 1, 0, false, false, 0, false, 0, 0, "ScriptRestarts"},
    {1378, FreeLoop, 0, 0, 0, false, false, 0, false, 1, 1, "FreeLoopFromZero"},
    {1478, FreeLoop, 100, 100, 0, false, false, 0, true, 101, 101, "SecondRequest"},
    {1529, LeadParked, parked, 151, 0, false, false, 0, true, 0, 152, "LeadParkedAgain"},
    {1821, CameraRun, 39, 140, 0, false, false, 0, true, 40, 141, "SecondCameraRun"},
    {1822, CameraRun, 40, 141, 0, false, false, 0, true, anyValue, anyValue, "PanInResumesWithoutStep"},
    {1870, CameraRun, 88, 189, 0, false, false, 0, true, anyValue, anyValue, "ShortenedPanInEnds"},
    {1871, CameraRun, 89, 190, 0, true, false, 0, true, anyValue, anyValue, "PlacedOnSample0Again"},
    {1872, CameraRun, 90, 191, 1, true, false, 0, true, anyValue, anyValue, "FollowsAgain"},
};

class ScriptTrace : public DriveFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(ScriptTrace, MatchesTheScript) {
    const Row& r = GetParam();
    runTo(r.tick);
    EXPECT_EQ(driveState, r.state);
    expectRider(*leadActor, *street2Path, r.lead, "lead");
    expectRider(*secondActor, *streetPath, r.second, "second");
    if (r.camera != anyValue) {
        EXPECT_EQ(cameraPathIndex, r.camera);
    }
    EXPECT_EQ(cameraArrived, r.arrived);
    EXPECT_EQ(driveWaiting, r.waiting);
    EXPECT_EQ(lapCounter, r.laps);
    EXPECT_EQ(driveStarted, r.started);
    if (r.leadNext != anyValue) {
        EXPECT_EQ(street2Path->current, r.leadNext);
    }
    if (r.secondNext != anyValue) {
        EXPECT_EQ(streetPath->current, r.secondNext);
    }
    EXPECT_EQ(blinkCounter, r.tick);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptTrace, ::testing::ValuesIn(script),
                         [](const ::testing::TestParamInfo<Row>& p) {
                             return "Tick" + std::to_string(p.param.tick) + p.param.what;
                         });

TEST_F(DriveFixture, FreeLoopCyclesWithoutARequest) {
    for (int t = 1; t <= 1000; ++t) {
        tick(false);
        ASSERT_EQ(driveState, FreeLoop) << "tick " << t;
        ASSERT_EQ(street2Path->current, (t - 1) % 152 == 151 ? 0 : (t - 1) % 152 + 1) << "tick " << t;
        ASSERT_EQ(streetPath->current, (t - 1) % 302 == 301 ? 0 : (t - 1) % 302 + 1) << "tick " << t;
        expectRider(*leadActor, *street2Path, (t - 1) % 152, "lead");
        expectRider(*secondActor, *streetPath, (t - 1) % 302, "second");
    }
}

// Parking after the drive of the same tick: the rider was updated twice, so its spin moved twice.
struct ParkCase {
    const char* name;
    int tick;
    bool lead;
};
void PrintTo(const ParkCase& c, std::ostream* out) { *out << c.name; }

const ParkCase parkCases[] = {{"LeadAt151", 152, true}, {"SecondAt301", 302, false}};

class ParkTest : public DriveFixture, public ::testing::WithParamInterface<ParkCase> {};

TEST_P(ParkTest, IsDrivenThenParkedInTheSameTick) {
    const ParkCase& c = GetParam();
    runTo(c.tick - 1);
    const Actor& rider = c.lead ? *leadActor : *secondActor;
    const int spinBefore = rider.spinAngle;
    tick();
    EXPECT_EQ(rider.spinAngle, (spinBefore + 20) % 360);
    expectRider(rider, *street2Path, parked, c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, ParkTest, ::testing::ValuesIn(parkCases),
                         [](const ::testing::TestParamInfo<ParkCase>& p) {
                             return std::string(p.param.name);
                         });

struct TiltStart {
    int tick;
    bool lead;
    int ticks;
    bool beforeUpdate;  // started before the rider's update of that tick
    bool operator==(const TiltStart& o) const {
        return tick == o.tick && lead == o.lead && ticks == o.ticks && beforeUpdate == o.beforeUpdate;
    }
};

std::ostream& operator<<(std::ostream& out, const TiltStart& t) {
    return out << "{tick " << t.tick << (t.lead ? ", lead, " : ", second, ") << t.ticks
               << (t.beforeUpdate ? ", before update}" : ", after update}");
}

// A start leaves counter 1 in the rising mode; the update that follows raises it to 2. Neither
// happens to a running tilt, except the rise from a start made after the previous tick's update.
void noteTiltStart(const Actor& rider, bool lead, int tick, bool wasJustStarted,
                   std::vector<TiltStart>& seen) {
    if (rider.tiltMode != 1)
        return;
    if (rider.tiltCounter == 1)
        seen.push_back({tick, lead, rider.tiltTicks, false});
    else if (rider.tiltCounter == 2 && !wasJustStarted)
        seen.push_back({tick, lead, rider.tiltTicks, true});
}

TEST_F(DriveFixture, TiltsStartAtTheFixedSamples) {
    // Lead: street_2 sample 1 in the camera run, and 140 while one lap is counted. Second: street
    // sample 140 (started before its update), and 300 while one lap is counted.
    const std::vector<TiltStart> expected = {
        {656, true, 30, false},   {867, true, 30, false},  {894, false, 40, true},  {1117, true, 30, false},
        {1226, false, 40, false}, {1226, true, 30, false}, {1337, true, 30, false},
    };
    std::vector<TiltStart> seen;
    while (ticks < 1872) {
        const bool leadJustStarted = leadActor->tiltMode == 1 && leadActor->tiltCounter == 1;
        const bool secondJustStarted = secondActor->tiltMode == 1 && secondActor->tiltCounter == 1;
        tick();
        noteTiltStart(*secondActor, false, ticks, secondJustStarted, seen);
        noteTiltStart(*leadActor, true, ticks, leadJustStarted, seen);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(DriveFixture, CameraPansInThenFollowsThePath) {
    runTo(444);
    const CameraVector start = camera->center;
    runTo(494);
    // Fifty pan-in calls moved the look-at point 25.5 steps along the direction of sample 0,
    // while the camera path stood still.
    const double d[3] = {static_cast<float>(cameraPath->stepX[0]), static_cast<float>(cameraPath->stepY[0]),
                         static_cast<float>(cameraPath->stepZ[0])};
    EXPECT_NEAR(camera->center.x - start.x, 25.5 * d[0], 1e-9 + 1e-9 * std::fabs(d[0]));
    EXPECT_NEAR(camera->center.y - start.y, 25.5 * d[1], 1e-9 + 1e-9 * std::fabs(d[1]));
    EXPECT_NEAR(camera->center.z - start.z, 25.5 * d[2], 1e-9 + 1e-9 * std::fabs(d[2]));
    EXPECT_EQ(camera->eye.x, Camera().eye.x);
    // Then the camera stands on sample k at tick 495 + k, looking one step ahead.
    for (int k : {0, 1, 300, 570}) {
        runTo(495 + k);
        const PathPoint s = cameraPath->samplePoints[k];
        const float p[3] = {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z)};
        EXPECT_EQ(camera->eye.x, p[0]) << "sample " << k;
        EXPECT_EQ(camera->eye.y, p[1]) << "sample " << k;
        EXPECT_EQ(camera->eye.z, p[2]) << "sample " << k;
        EXPECT_EQ(camera->center.x, static_cast<double>(p[0]) + static_cast<float>(cameraPath->stepX[k]));
        EXPECT_EQ(camera->center.z, static_cast<double>(p[2]) + static_cast<float>(cameraPath->stepZ[k]));
    }
    // Waiting: the camera stays on sample 570.
    runTo(1100);
    EXPECT_EQ(camera->eye.x, static_cast<float>(cameraPath->samplePoints[570].x));
}

TEST_F(DriveFixture, RestartDriveLeavesTheStreetPathsWhereTheyAre) {
    runTo(1060);  // camera waiting; lead handed out 194, second 306
    ASSERT_EQ(street2Path->current, 195);
    ASSERT_EQ(streetPath->current, 307);
    restartDrive();
    EXPECT_EQ(driveState, FreeLoop);
    EXPECT_FALSE(driveStarted);
    EXPECT_FALSE(driveWaiting);
    EXPECT_EQ(lapCounter, 0);
    EXPECT_EQ(cameraPathIndex, 0);
    EXPECT_EQ(camera->mode, PanIn);
    EXPECT_EQ(street2Path->current, 195);
    EXPECT_EQ(streetPath->current, 307);
    // The free loop goes on from there: both hand out indices above their loop ends and rewind.
    tick(false);
    expectRider(*leadActor, *street2Path, 195, "lead");
    expectRider(*secondActor, *streetPath, 307, "second");
    EXPECT_EQ(street2Path->current, 0);
    EXPECT_EQ(streetPath->current, 0);
    EXPECT_EQ(driveState, FreeLoop);
    tick(false);
    expectRider(*leadActor, *street2Path, 0, "lead");
    expectRider(*secondActor, *streetPath, 0, "second");
}

// A tick that must change nothing: not the state, not the blink counter, not a path.
struct IdleCase {
    const char* name;
    ScreenState screen;
    Actor** missingActor;
    PathCurve** missingPath;
    bool missingCamera;
};
void PrintTo(const IdleCase& c, std::ostream* out) { *out << c.name; }

const IdleCase idleCases[] = {
    {"TitleScreen", Title, nullptr, nullptr, false},
    {"EndScreen", End, nullptr, nullptr, false},
    {"NoLeadRider", Drive, &leadActor, nullptr, false},
    {"NoSecondRider", Drive, &secondActor, nullptr, false},
    {"NoStreet2Path", Drive, nullptr, &street2Path, false},
    {"NoStreetPath", Drive, nullptr, &streetPath, false},
    {"NoCameraPath", Drive, nullptr, &cameraPath, false},
    {"NoCamera", Drive, nullptr, nullptr, true},
};

class IdleTick : public DriveFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTick, ChangesNothing) {
    const IdleCase& c = GetParam();
    runTo(10);
    screenState = c.screen;
    Actor* keptActor = c.missingActor ? *c.missingActor : nullptr;
    PathCurve* keptPath = c.missingPath ? *c.missingPath : nullptr;
    Camera* keptCamera = camera;
    if (c.missingActor)
        *c.missingActor = nullptr;
    if (c.missingPath)
        *c.missingPath = nullptr;
    if (c.missingCamera)
        camera = nullptr;
    const int lead = street2Path ? street2Path->current : -1;
    updateDrive(0);
    if (c.missingActor)
        *c.missingActor = keptActor;
    if (c.missingPath)
        *c.missingPath = keptPath;
    camera = keptCamera;
    EXPECT_EQ(blinkCounter, 10);
    EXPECT_EQ(driveState, FreeLoop);
    if (lead >= 0) {
        EXPECT_EQ(street2Path->current, lead);
    }
    EXPECT_EQ(streetPath->current, 10);
    EXPECT_EQ(cameraPath->current, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, IdleTick, ::testing::ValuesIn(idleCases),
                         [](const ::testing::TestParamInfo<IdleCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
