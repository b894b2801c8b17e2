// assets/show_files.h -- every file the show reads, and the facts the show assumes of them.
//
// The one list of names: the loading code opens these, and the asset tools (inspector, checker,
// pack generator's tests) check a show directory against the same names and numbers. Names of
// models, pictures and point files are relative to modelFolder; the music's to the working
// directory. Every name is used with its exact upper and lower case.
#pragma once
#include <cstdint>
#include <string>

#include "assets/model3ds.h"
#include "platform/data_dir.h"

constexpr const char* modelFolder = "models/";

// The path to open for a model, picture or point file: modelFolder in the data directory (the
// working directory, or the installed pack; platform/data_dir.h).
inline std::string modelPath(const std::string& file) { return platform::dataPath(modelFolder + file); }

constexpr const char* terrainModelFile = "terrain.3DS";
constexpr const char* skyModelFile = "sky.3ds";
constexpr const char* leadRiderModelFile = "plux.3DS";        // actor type 2
constexpr const char* secondRiderModelFile = "plux_red.3DS";  // actor type 1
constexpr const char* screenPictureFile = "screenshot.bmp";   // title and end screens
constexpr const char* musicFile = "sound/rage.mp3";

// The 3D texts: the title's six in fly-in order, the key-d prompt, the two loading texts, the
// end screen's two.
constexpr const char* titleTextFiles[6] = {"schrift/Just.3ds", "schrift/plux.3ds", "schrift/it.3ds",
                                           "schrift/by.3ds",   "schrift/tolm.3DS", "schrift/nevi.3ds"};
constexpr const char* pressStartTextFile = "schrift/pressdtostart.3DS";
constexpr const char* loadingFirstTextFile = "schrift/loading1.3DS";
constexpr const char* loadingSecondTextFile = "schrift/loading2.3DS";
constexpr const char* comingSoonTextFile = "schrift/comingsoon.3DS";
constexpr const char* endLabelTextFile = "schrift/ss04.3DS";

// A path point file and the number of samples the show spreads over its segments: each of the
// N - 1 segments gets sampleCount / (N - 1) samples (integer division).
struct PathFileSpec {
    const char* file;
    int sampleCount;
};
constexpr PathFileSpec leadStreetPathFile = {"street_2.ase", 250};  // the lead rider's street
constexpr PathFileSpec secondStreetPathFile = {"street.ase", 450};  // the second rider's street
constexpr PathFileSpec cameraPathFile = {"cam.ASE", 700};

// The drive's light, a point: the riders' shadow volumes are cast from it.
constexpr Vec3 driveLightPosition = {0, 30, 0};

// The projection of each screen: vertical field of view (degrees), near and far planes.
struct Projection {
    double fieldOfViewY;
    double nearPlane;
    double farPlane;
};
constexpr Projection titleProjection = {90.0, 10.0, 800.0};    // title and loading screens
constexpr Projection driveProjection = {90.0, 1.0, 10000.0};   // any other screen, at a reshape
// The projection is set only when the window is reshaped, for the screen shown then, and the
// window's first reshape comes on the title screen: unless the window is resized later, the drive
// and the end screen are drawn with the title's projection. So that is where the drive's scenery
// is cut off.
constexpr Projection shownDriveProjection = titleProjection;

// Where the drive parks a rider off the street: below the ground, heading 0.
constexpr Vec3 parkingPlace = {0, -50, 0};
// True for a rider at the parking place: the drive puts it exactly there, and no street sample of
// the show's paths lies there.
constexpr bool isParkingPlace(double x, double y, double z) {
    return x == parkingPlace.x && y == parkingPlace.y && z == parkingPlace.z;
}

// A rider's heading on its street, in degrees: the one-argument arctangent of its step's slope
// x / z, plus this offset (so between 90 and 270).
constexpr double headingOffsetDegrees = 180.0;

// Samples of the camera path (cameraPathFile) at which the drive's camera run acts: the camera
// stops at cameraWaitsAt and waits; the lead rider jumps back to the start of its street when the
// camera is handed leadRestartsAt.
constexpr int cameraWaitsAt = 570;
constexpr int leadRestartsAt = 370;

// The title screen: the six titles fly in one after the other, one step a frame, in these many
// frames each; then the key-d model shows.
constexpr int titleFlightFrames[6] = {70, 50, 70, 70, 70, 70};
// The loading texts take turns, each for this many frames.
constexpr int loadingTextFrames = 15;

// The drive's status text blinks with a counter that each drive tick moves on by one and the
// display puts back to 0 when it reaches blinkPeriod; the text shows while it is above
// blinkThreshold (14 ticks on, 16 off).
constexpr int blinkPeriod = 30;
constexpr int blinkThreshold = 15;

// The end screen: its two texts fly in one after the other, one step a frame, in these many
// frames; the picture with both at rest then stays for endHoldMilliseconds, and the program ends.
constexpr int endFlightFrames[2] = {50, 70};
constexpr uint32_t endHoldMilliseconds = 5000;
