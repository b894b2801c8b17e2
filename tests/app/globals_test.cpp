// tests/app/globals_test.cpp -- every program-wide variable starts with its documented value, and
// resetProgramState gives that value back after the variables have been changed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/globals.h"

namespace {

// The program-wide state as the program starts: copied while this test program's static objects
// are made, before any test has changed a variable.
const ProgramState atStart = programState;

// One variable (or a setting that nothing changes) and the value it starts with, written out here.
// Every value is exact in a double, 0.6f included.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Takes the state as an argument so that one row can read both the start-up copy and the live
    // programState.
    double (*read)(const ProgramState& s);
    // Flags and enumerators are held as numbers too, true as 1. A float value needs its f suffix:
    // 0.6f widened to double is not the same number as 0.6, and the tests compare exactly.
    double initial;
    bool constant;  // a setting: nothing can change it, so there is nothing to reset
};

// A new row for a variable also needs a line in changeEveryVariable, or the reset test stops at
// its check that the value moved. The lambdas must return exactly double to convert to the
// function pointer, so members of another type need the written return type. The last rows read
// constants and ignore their argument.
const Case cases[] = {
    {"screenState", [](const ProgramState& s) -> double { return s.screenState; }, Title, false},
    {"driveStarted", [](const ProgramState& s) -> double { return s.driveStarted; }, false, false},
    {"paused", [](const ProgramState& s) -> double { return s.paused; }, false, false},
    {"drawTerrain", [](const ProgramState& s) -> double { return s.drawTerrain; }, true, false},
    {"drawSky", [](const ProgramState& s) -> double { return s.drawSky; }, true, false},
    {"cullBackFaces", [](const ProgramState& s) -> double { return s.cullBackFaces; }, true, false},
    {"blurEnabled", [](const ProgramState& s) -> double { return s.blurEnabled; }, true, false},
    {"shadowsEnabled", [](const ProgramState& s) -> double { return s.shadowsEnabled; }, true, false},
    {"showAxes", [](const ProgramState& s) -> double { return s.showAxes; }, false, false},
    {"showPathDebug", [](const ProgramState& s) -> double { return s.showPathDebug; }, false, false},
    {"windowWidth", [](const ProgramState& s) -> double { return s.windowWidth; }, 800, false},
    {"windowHeight", [](const ProgramState& s) -> double { return s.windowHeight; }, 600, false},
    {"currentTime", [](const ProgramState& s) -> double { return s.currentTime; }, 0, false},
    {"frameCount", [](const ProgramState& s) -> double { return s.frameCount; }, 0, false},
    {"lastFpsTime", [](const ProgramState& s) -> double { return s.lastFpsTime; }, 0, false},
    {"lastTickTime", [](const ProgramState& s) -> double { return s.lastTickTime; }, 0, false},
    {"framesPerSecond", [](const ProgramState& s) -> double { return s.framesPerSecond; }, 0, false},
    {"blinkCounter", [](const ProgramState& s) -> double { return s.blinkCounter; }, 0, false},
    {"driveState", [](const ProgramState& s) -> double { return s.driveState; }, FreeLoop, false},
    {"driveWaiting", [](const ProgramState& s) -> double { return s.driveWaiting; }, false, false},
    {"cameraArrived", [](const ProgramState& s) -> double { return s.cameraArrived; }, true, false},
    {"cameraTargetPx", [](const ProgramState& s) { return s.cameraTarget.px; }, 0, false},
    {"cameraTargetPy", [](const ProgramState& s) { return s.cameraTarget.py; }, 0, false},
    {"cameraTargetPz", [](const ProgramState& s) { return s.cameraTarget.pz; }, 0, false},
    {"cameraTargetDx", [](const ProgramState& s) { return s.cameraTarget.dx; }, 0, false},
    {"cameraTargetDy", [](const ProgramState& s) { return s.cameraTarget.dy; }, 0, false},
    {"cameraTargetDz", [](const ProgramState& s) { return s.cameraTarget.dz; }, 0, false},
    {"cameraPathIndex", [](const ProgramState& s) -> double { return s.cameraPathIndex; }, 0, false},
    {"lapCounter", [](const ProgramState& s) -> double { return s.lapCounter; }, 0, false},
    {"blurCaptureRate", [](const ProgramState& s) -> double { return s.blurCaptureRate; }, 50, false},
    {"lastBlurCaptureTime", [](const ProgramState& s) -> double { return s.lastBlurCaptureTime; }, 0, false},
    {"blurTexture", [](const ProgramState& s) -> double { return s.blurTexture; }, 0, false},
    {"blurFactor", [](const ProgramState& s) -> double { return s.blurFactor; }, 0.6f, false},
    {"driveFieldOfViewY", [](const ProgramState&) { return driveProjection.fieldOfViewY; }, 90, true},
    {"driveNearPlane", [](const ProgramState&) { return driveProjection.nearPlane; }, 1, true},
    {"driveFarPlane", [](const ProgramState&) { return driveProjection.farPlane; }, 10000, true},
    {"blurTextureSize", [](const ProgramState&) -> double { return blurTextureSize; }, 512, true},
};

// Every variable away from its initial value, written through the names the program uses.
void changeEveryVariable() {
    // These names have to refer to the members of programState itself, because the table reads the
    // result back through that object.
    screenState = End;
    driveStarted = paused = showAxes = showPathDebug = driveWaiting = true;
    // These flags start as true, so false is the value that moves them; the line above does the
    // reverse.
    drawTerrain = drawSky = cullBackFaces = blurEnabled = shadowsEnabled = cameraArrived = false;
    windowWidth = windowHeight = 7;
    // Assignment runs from right to left, so an integer variable in the chain would pass 3 instead
    // of 3.5 to those on its left. Either one differs from the initial 0.
    currentTime = frameCount = lastFpsTime = lastTickTime = lastBlurCaptureTime = 3.5f;
    // 9 differs from both initial values in this group, 0 for the counters and 50 for
    // blurCaptureRate.
    framesPerSecond = blinkCounter = cameraPathIndex = lapCounter = blurCaptureRate = 9;
    driveState = CameraRun;
    // All six components start at 0 and have a row each, so none of them may be 0 here.
    cameraTarget = {1, 2, 3, 4, 5, 6};
    blurTexture = 11;
    blurFactor = 0.25f;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would show the bytes of the struct instead of the row's name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class InitialValueTest : public ::testing::TestWithParam<Case> {};

// Reads the copy and not programState, so the result does not depend on which tests ran earlier in
// the same process.
TEST_P(InitialValueTest, HoldsWhenTheProgramStarts) {
    EXPECT_EQ(GetParam().read(atStart), GetParam().initial);
}

// For blurCaptureRate the value goes from 50 to 9 and must be 50 again after the reset. A constant
// row skips the middle check and only shows that the setting still has its value.
TEST_P(InitialValueTest, ComesBackWithTheReset) {
    const Case& c = GetParam();
    changeEveryVariable();
    if (!c.constant) {
        // Without this check a variable left out of changeEveryVariable would pass even if the
        // reset forgot it as well.
        ASSERT_NE(c.read(programState), c.initial) << "the change must move it away first";
    }
    resetProgramState();
    EXPECT_EQ(c.read(programState), c.initial);
}

// The generator ends each test name with the row's name instead of an index, as in
// Table/InitialValueTest.ComesBackWithTheReset/paused.
INSTANTIATE_TEST_SUITE_P(Table, InitialValueTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
