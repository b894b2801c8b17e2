// tools/inspect/drive_replay.h -- the show's drive script played tick by tick on given scene objects.
//
// The show's own replay (show::replayDrive in app/show.h), with the riders, paths and camera handed
// in as scene objects, each tick turned into the positions the checks need. No OpenGL. Main thread only; not while a
// show runs in the same process.
#pragma once
#include <vector>

#include "app/show.h"
#include "paths/path_curve.h"

class Actor;

namespace inspect {

struct ReplayRider {
    PathPoint position;  // world units; parked riders are at the parking place, below the ground
    float heading;       // degrees, as handed to Actor::update
    double tilt;         // degrees, 0 when not tilting
};

struct ReplayTick {
    show::Stage stage;  // after the tick
    bool following;    // the camera follows its path (else it pans in at the vantage point)
    bool waiting;      // the camera has arrived at its last sample
    int cameraSample;  // cameraPathIndex after the tick
    PathPoint eye, center;
    ReplayRider riders[2];  // lead, second
};

// From program start: the free loop for `syncTick` ticks (then a synchronise request, as the key d
// makes), the camera run and the wait, until the script starts the free loop again or `maxTicks`
// have passed. `scene` needs the two riders, their streets, the camera path and the camera; the
// rest is not read.
std::vector<ReplayTick> replayDrive(const SceneObjects& scene, int syncTick = 320, int maxTicks = 3000);

// Ticks of the camera run until the camera has been handed its last sample, the pan-in included.
bool inCameraRun(const ReplayTick& tick);
// The rider stands at the drive's parking place (isParkingPlace, assets/show_files.h).
bool parked(const ReplayRider& rider);

// Farthest point of a rider's model from its origin, in world units (the show's draw scale).
double riderReach(const Actor& actor);

// A tick on which the eye is inside a rider's shadow volume (where the show's shadows invert).
struct ShadowEntry {
    int tick;
    int rider;  // 0 lead, 1 second
    int cameraSample;
};
// During the camera run: the volume holds the points whose line from the light passes the rider
// first, so the eye is out of it when its line from the light misses a ball of the rider's reach
// round the rider's position. `reach` per rider (lead, second) in world units.
std::vector<ShadowEntry> eyeInShadow(const std::vector<ReplayTick>& run, const double reach[2]);

}  // namespace inspect
