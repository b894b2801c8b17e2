// app/drive.cpp -- one 30 Hz tick of the drive script: free loop, synchronise, camera run.
//
// Main thread. The order of the steps within a tick matters (tilts before updates, drive
// before park): each Actor::update also advances the actor's tilt and spin.
#include "actors/actor.h"
#include "app/drive.h"
#include "app/globals.h"
#include "assets/show_files.h"
#include "paths/camera.h"
#include "paths/path_curve.h"

namespace {

// Sample indices of the script; they fit the paths' sample counts (street_2 250, street 450,
// camera 700).
constexpr int leadLoopEnd = 150;      // street_2: the free loop rewinds above this
constexpr int secondLoopEnd = 300;    // street: the free loop rewinds above this
constexpr int leadJoins = 100;        // street: the lead actor starts when the second hands out this
constexpr int cameraRunStarts = 140;  // street: the camera run starts when the second hands out this
constexpr int lapSample = 1;          // street: the second actor has just completed a lap
constexpr int leadJumpTo = 120;       // street_2: where the lead actor jumps after the first lap
constexpr int secondJumpTo = 280;     // street: where the second actor jumps after the first lap
constexpr int lapsBeforeRestart = 2;
// Tilts of the camera run: the second actor at street sample 140 (and 300 while lapCounter is
// 1), the lead actor at street_2 sample 1 (and 140 while lapCounter is 1).
constexpr int secondTiltSample = 140;
constexpr int secondLapTiltSample = 300;
constexpr int leadTiltSample = 1;
constexpr int leadLapTiltSample = 140;
constexpr int secondRunTiltTicks = 40;
constexpr int leadRunTiltTicks = 30;

struct StreetStep {
    PathPoint position;
    double heading;
    int index;
};

StreetStep stepStreet(PathCurve& path) {
    StreetStep s{{0, 0, 0}, 0, 0};
    path.step(s.position, &s.heading, nullptr, nullptr, false, false, &s.index);
    return s;
}

void place(Actor& actor, const StreetStep& s) {
    actor.update(static_cast<float>(s.position.x), static_cast<float>(s.position.y),
                 static_cast<float>(s.position.z), static_cast<float>(s.heading));
}

// DRIVE: steps the path and puts the actor on the sample; the index handed out.
int drive(Actor& actor, PathCurve& path) {
    const StreetStep s = stepStreet(path);
    place(actor, s);
    return s.index;
}

void park(Actor& actor) { actor.update(parkingPlace.x, parkingPlace.y, parkingPlace.z, 0); }

void cameraStep() {
    PathPoint position{0, 0, 0};
    double dx = 0, dy = 0, dz = 0;
    cameraPath->step(position, &dx, &dy, &dz, true, false, &cameraPathIndex);
    cameraTarget = {position.x, position.y, position.z, dx, dy, dz};
}

void cameraRun() {
    const StreetStep second = stepStreet(*streetPath);
    if (second.index == secondTiltSample)
        secondActor->startTilt(secondRunTiltTicks);
    place(*secondActor, second);
    const int iS = second.index;
    const int iL = drive(*leadActor, *street2Path);
    if (iL == leadTiltSample)
        leadActor->startTilt(leadRunTiltTicks);

    if (cameraArrived) {
        if (cameraPathIndex >= cameraWaitsAt) {
            driveWaiting = true;
            if (iS == lapSample) {
                ++lapCounter;
                if (lapCounter == lapsBeforeRestart) {
                    restartScript(StreetPaths::Rewind);
                } else {
                    street2Path->setCurrent(leadJumpTo);
                    streetPath->setCurrent(secondJumpTo);
                }
            }
            if (lapCounter == 1) {
                if (iS == secondLapTiltSample)
                    secondActor->startTilt(secondRunTiltTicks);
                if (iL == leadLapTiltSample)
                    leadActor->startTilt(leadRunTiltTicks);
            }
        } else {
            cameraStep();
            if (cameraPathIndex == leadRestartsAt)
                street2Path->rewind();
        }
    }
    cameraArrived = camera->track(static_cast<float>(cameraTarget.px), static_cast<float>(cameraTarget.py),
                                  static_cast<float>(cameraTarget.pz), static_cast<float>(cameraTarget.dx),
                                  static_cast<float>(cameraTarget.dy), static_cast<float>(cameraTarget.dz));
}

}  // namespace

void restartScript(StreetPaths streets) {
    lapCounter = 0;
    camera->reset();
    cameraPath->rewind();
    cameraStep();
    driveStarted = false;
    driveState = FreeLoop;
    driveWaiting = false;
    if (streets == StreetPaths::Rewind) {
        street2Path->setCurrent(0);
        streetPath->setCurrent(0);
    }
}

void updateDrive(int /*unused*/) {
    if (screenState != Drive)
        return;
    // The script needs every scene object; a tick without them (loading failed or not done)
    // changes nothing at all.
    if (!leadActor || !secondActor || !street2Path || !streetPath || !cameraPath || !camera)
        return;
    ++blinkCounter;
    switch (driveState) {
    case FreeLoop: {
        const int iL = drive(*leadActor, *street2Path);
        if (iL > leadLoopEnd) {
            street2Path->rewind();
            if (driveStarted) {
                park(*leadActor);
                driveState = LeadParked;
            }
        }
        const int iS = drive(*secondActor, *streetPath);
        if (iS > secondLoopEnd)
            streetPath->rewind();
        break;
    }
    case LeadParked: {
        park(*leadActor);
        const int iS = drive(*secondActor, *streetPath);
        if (driveStarted && iS > secondLoopEnd) {
            streetPath->rewind();
            driveState = BothParked;
            park(*secondActor);
        }
        break;
    }
    case BothParked:
        park(*secondActor);
        park(*leadActor);
        driveState = SecondStarts;
        break;
    case SecondStarts: {
        const int iS = drive(*secondActor, *streetPath);
        park(*leadActor);
        if (iS == leadJoins)
            driveState = BothDrive;
        break;
    }
    case BothDrive: {
        const int iS = drive(*secondActor, *streetPath);
        if (iS == cameraRunStarts)
            driveState = CameraRun;
        drive(*leadActor, *street2Path);
        break;
    }
    case CameraRun:
        cameraRun();
        break;
    default:
        break;
    }
}
