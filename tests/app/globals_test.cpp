// tests/app/globals_test.cpp -- resetProgramState gives back the values the program starts with.
#include <gtest/gtest.h>

#include <cstring>

#include "app/globals.h"

namespace {

// Every variable that resetProgramState puts back, as one comparable record.
struct Snapshot {
    ScreenState screenState;
    bool driveStarted, paused, drawTerrain, drawSky, cullBackFaces, blurEnabled, shadowsEnabled, showAxes,
        showPathDebug;
    int windowWidth, windowHeight;
    float currentTime, frameCount, lastFpsTime, lastTickTime;
    int framesPerSecond, blinkCounter;
    DriveState driveState;
    bool driveWaiting, cameraArrived;
    CameraTarget cameraTarget;
    int cameraPathIndex, lapCounter, blurCaptureRate;
    float lastBlurCaptureTime;
    unsigned blurTexture;
    float blurFactor;
};

Snapshot take() {
    return {screenState,     driveStarted,   paused,          drawTerrain,    drawSky,        cullBackFaces,
            blurEnabled,     shadowsEnabled, showAxes,        showPathDebug,  windowWidth,    windowHeight,
            currentTime,     frameCount,     lastFpsTime,     lastTickTime,   framesPerSecond, blinkCounter,
            driveState,      driveWaiting,   cameraArrived,   cameraTarget,   cameraPathIndex, lapCounter,
            blurCaptureRate, lastBlurCaptureTime, blurTexture, blurFactor};
}

// Taken while the static initialisation of this test program runs, before any test has changed
// a variable: the values the program starts with.
const Snapshot atStart = take();

void expectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.screenState, b.screenState);
    EXPECT_EQ(a.driveStarted, b.driveStarted);
    EXPECT_EQ(a.paused, b.paused);
    EXPECT_EQ(a.drawTerrain, b.drawTerrain);
    EXPECT_EQ(a.drawSky, b.drawSky);
    EXPECT_EQ(a.cullBackFaces, b.cullBackFaces);
    EXPECT_EQ(a.blurEnabled, b.blurEnabled);
    EXPECT_EQ(a.shadowsEnabled, b.shadowsEnabled);
    EXPECT_EQ(a.showAxes, b.showAxes);
    EXPECT_EQ(a.showPathDebug, b.showPathDebug);
    EXPECT_EQ(a.windowWidth, b.windowWidth);
    EXPECT_EQ(a.windowHeight, b.windowHeight);
    EXPECT_EQ(a.currentTime, b.currentTime);
    EXPECT_EQ(a.frameCount, b.frameCount);
    EXPECT_EQ(a.lastFpsTime, b.lastFpsTime);
    EXPECT_EQ(a.lastTickTime, b.lastTickTime);
    EXPECT_EQ(a.framesPerSecond, b.framesPerSecond);
    EXPECT_EQ(a.blinkCounter, b.blinkCounter);
    EXPECT_EQ(a.driveState, b.driveState);
    EXPECT_EQ(a.driveWaiting, b.driveWaiting);
    EXPECT_EQ(a.cameraArrived, b.cameraArrived);
    EXPECT_EQ(0, std::memcmp(&a.cameraTarget, &b.cameraTarget, sizeof a.cameraTarget));
    EXPECT_EQ(a.cameraPathIndex, b.cameraPathIndex);
    EXPECT_EQ(a.lapCounter, b.lapCounter);
    EXPECT_EQ(a.blurCaptureRate, b.blurCaptureRate);
    EXPECT_EQ(a.lastBlurCaptureTime, b.lastBlurCaptureTime);
    EXPECT_EQ(a.blurTexture, b.blurTexture);
    EXPECT_EQ(a.blurFactor, b.blurFactor);
}

TEST(ProgramState, ResetGivesBackTheStartValuesOfEveryVariable) {
    // Every variable away from its start value.
    screenState = End;
    driveStarted = paused = showAxes = showPathDebug = driveWaiting = true;
    drawTerrain = drawSky = cullBackFaces = blurEnabled = shadowsEnabled = cameraArrived = false;
    windowWidth = windowHeight = 7;
    currentTime = frameCount = lastFpsTime = lastTickTime = lastBlurCaptureTime = 3.5f;
    framesPerSecond = blinkCounter = cameraPathIndex = lapCounter = blurCaptureRate = 9;
    driveState = CameraRun;
    cameraTarget = {1, 2, 3, 4, 5, 6};
    blurTexture = 11;
    blurFactor = 0.25f;

    resetProgramState();
    expectSame(take(), atStart);
}

}  // namespace
