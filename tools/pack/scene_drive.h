// tools/pack/scene_drive.h -- the drive as far as the scene's design needs it: which samples the
// script hands out on each tick of the camera run, where the riders are, and what the camera sees.
//
// The camera path is designed by playing the script forward (camera_path.cpp); the same helpers
// let the tests check the written pack against the real drive.
#pragma once
#include <vector>

#include "actors/actor.h"
#include "assets/show_files.h"
#include "tools/pack/scene_layout.h"

namespace pack::scene {

constexpr int leadSamples = leadStreetPathFile.sampleCount;      // street_2.ase
constexpr int secondSamples = secondStreetPathFile.sampleCount;  // street.ase
constexpr int cameraSamples = cameraPathFile.sampleCount;        // cam.ASE
constexpr int cameraRunEnd = cameraWaitsAt;  // the camera stops at this sample and waits
// Shadows are cast from this point (the drive light's position taken as a point).
constexpr P3 shadowLight{driveLightPosition.x, driveLightPosition.y, driveLightPosition.z};
constexpr double nearPlane = shownDriveProjection.nearPlane;  // the drive is drawn with the title's projection
constexpr double farPlane = shownDriveProjection.farPlane;
constexpr double riderScale = actorModelScale;  // model units to world units

// One tick of the camera run, from its first tick until the script starts again.
struct RunTick {
    int second;        // street sample handed out
    int lead;          // street_2 sample handed out
    int cameraSample;  // last camera sample handed out
    bool following;    // the eye is on the camera path (else it waits at the vantage point, panning)
    bool waiting;      // the camera has arrived at its last sample
};

// The script from the tick after the second rider handed out sample 140 (the lead rider 39) until
// the restart, sample by sample as the show's own updateDrive hands them out.
std::vector<RunTick> cameraRunTicks();
// The camera's vantage point before the run (the show's camera as constructed).
P3 vantageEye();

// A rider on its sample: position and the heading the drive computes (degrees, from the slope
// x/z alone), and the direction the model's front then points to (x, z).
struct RiderPose {
    P3 position;
    double heading;
    double frontX, frontZ;
};
RiderPose riderPose(const std::vector<P3>& samples, int index);

struct View {
    P3 eye;
    P3 center;
};

// Where a point lands in the picture: x and y in normalised device coordinates of the drive's
// projection (90 degrees, aspect 1), depth the distance along the viewing axis. Up is (0, 1, 0).
struct Projected {
    double x, y, depth;
};
Projected project(const View& view, P3 p);
bool inFrustum(const View& view, P3 p, double margin);

// True when the segment a-b passes through the building's box.
bool segmentHitsBuilding(P3 a, P3 b, const Building& building);
double distance(P3 a, P3 b);

}  // namespace pack::scene
