// app/show.cpp -- the show's front door, the parts without OpenGL: the step between frames, the
// stage, the hand-off hold, loading on the caller's thread and the drive's replay.
#include "app/show.h"

#include <cstdio>

#include "app/drive.h"
#include "app/globals.h"
#include "app/load_jobs.h"
#include "app/loading.h"
#include "app/music_start.h"
#include "app/pacing.h"
#include "paths/camera.h"
#include "platform/clock.h"
#include "screens/end_screen.h"
#include "screens/title_screen.h"

namespace show {

namespace {

const char *const stageNames[stageCount] = {"TitlesFlying", "WaitingForD",   "Loading",
                                            "FreeLoop",     "Synchronising", "CameraRun",
                                            "Waiting",      "EndScreen",     "Ended"};

// The drive's stage by its script's state.
Stage driveStage() {
    if (!driveStarted)
        return Stage::FreeLoop;
    if (driveState != CameraRun)
        return Stage::Synchronising;
    return driveWaiting ? Stage::Waiting : Stage::CameraRun;
}

} // namespace

const char *stageName(Stage stage) {
    const int index = static_cast<int>(stage);
    return index >= 0 && index < stageCount ? stageNames[index] : "unknown";
}

bool advance() {
    checkMusicDecoding();
    // While paused the rule keeps no time, counts nothing and asks for no frame.
    const PacingResult pacing = advancePacing(platform::milliseconds());
    if (pacing.report) {
        std::printf("Current Frames Per Second: %d\n", framesPerSecond);
        // Whole lines at once for anyone reading the console through a pipe or a file.
        std::fflush(stdout);
    }
    if (pacing.tick)
        updateDrive(0);
    return pacing.redisplay;
}

Stage stage() {
    switch (screenState) {
    case Title:
    case LoadRequested:
        if (titleScreen && titleScreen->titlesFlying())
            return Stage::TitlesFlying;
        return screenState == Title ? Stage::WaitingForD : Stage::Loading;
    case LoadingFirst:
    case LoadingSecond:
        return Stage::Loading;
    case Drive:
        return driveStage();
    case End:
        return endScreen && endScreen->holdOver ? Stage::Ended : Stage::EndScreen;
    }
    return Stage::EndScreen;
}

void holdHandOff(bool held) {
    loading::hold(held);
    if (!held)
        loading::waitForEnd();
}

void loadSceneNow() { loaderThreadMain(); }

const SceneObjects &scene() { return sceneObjects; }

void replayDrive(const SceneObjects &objects, int syncTick, int maxTicks, TickObserver onTick, void *user) {
    const ProgramState savedState = programState;
    const SceneObjects savedObjects = sceneObjects;
    resetProgramState();
    sceneObjects = SceneObjects{};
    leadActor = objects.leadActor;
    secondActor = objects.secondActor;
    street2Path = objects.street2Path;
    streetPath = objects.streetPath;
    cameraPath = objects.cameraPath;
    camera = objects.camera;
    screenState = Drive;

    bool ranCamera = false;
    for (int t = 0; t < maxTicks; ++t) {
        if (t == syncTick)
            driveStarted = true;
        updateDrive(0);
        ranCamera = ranCamera || driveState == CameraRun;
        const Tick tick = {driveStage(), camera && camera->mode == Follow, cameraPathIndex};
        if (onTick)
            onTick(tick, sceneObjects, user);
        if (ranCamera && driveState == FreeLoop)
            break; // the script has started again
    }
    programState = savedState;
    sceneObjects = savedObjects;
}

} // namespace show
