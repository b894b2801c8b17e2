// app/globals.h -- the program-wide state: screen, toggles, projection, pacing clocks, drive
// script and the scene objects.
//
// Main thread only, except the scene-object pointers of the loading jobs, which the loader
// thread writes once each before the main thread has seen it end (and reads none before).
#pragma once

class Light;
class TitleScreen;
class EndScreen;
class Actor;
class Terrain;
class Sky;
class Camera;
class PathCurve;

enum ScreenState : int {
    Title = 0,
    Drive = 1,
    LoadingFirst = 2,
    LoadingSecond = 3,
    LoadRequested = 4,
    End = 5,
};

enum DriveState : int {
    FreeLoop = 0,
    SecondStarts = 1,
    LeadParked = 2,
    BothParked = 3,
    BothDrive = 4,
    CameraRun = 5,
};

struct CameraTarget {
    double px = 0, py = 0, pz = 0;  // the camera path's current sample
    double dx = 0, dy = 0, dz = 0;  // that sample's displacement to the next one
};

// Settings that nothing changes.
inline constexpr double fieldOfViewY = 90.0;      // degrees; reshape
inline constexpr double driveNearPlane = 1.0;     // reshape, every state but Title
inline constexpr double driveFarPlane = 10000.0;
inline constexpr int blurTextureSize = 512;       // teaser: side of the blur texture and capture viewport, pixels

extern ScreenState screenState;  // keys d and Escape, the title screen; read by reshape, display, drive
extern bool driveStarted;      // key d and the restarts; read by display, drive, blur
extern bool paused;            // key 0; read by the idle callback
extern bool drawTerrain;       // key t; display
extern bool drawSky;           // key h; display
extern bool cullBackFaces;     // key b; drive GL setup
extern bool blurEnabled;       // key p; display, blur
extern bool shadowsEnabled;    // key s; display
extern bool showAxes;          // key o; display
extern bool showPathDebug;     // key c; display
extern int windowWidth;   // pixels; written by reshape, read by the blur
extern int windowHeight;
extern float currentTime;  // seconds; pacing
extern float frameCount;   // idle calls since the last report
extern float lastFpsTime;
extern float lastTickTime;
extern int framesPerSecond;  // latest report; overlay
extern int blinkCounter;     // +1 per drive tick, back to 0 at 30 by the display
extern DriveState driveState;  // the drive script and key d's restart; display, drive
extern bool driveWaiting;    // the camera waits at the end of its run
extern bool cameraArrived;   // latest result of Camera::track
extern CameraTarget cameraTarget;
extern int cameraPathIndex;
extern int lapCounter;
extern int blurCaptureRate;        // teaser: captures per second at most, 0 none; key l; blur
extern float lastBlurCaptureTime;  // teaser: seconds of the last capture; blur
extern unsigned blurTexture;       // teaser: GL texture name, made by the drive setup; blur
extern float blurFactor;           // teaser_accum: weight of the accumulated past frames; key l; blur

// Puts every variable above back to the value the program starts with. The scene-object
// pointers below are left alone: they own their objects, and whoever made them releases them.
void resetProgramState();

// Scene objects, owned for the rest of the run.
extern Light* light;
extern TitleScreen* titleScreen;
extern EndScreen* endScreen;
extern Actor* leadActor;    // type 2, street2Path; "nollo" in the draw report
extern Actor* secondActor;  // type 1, streetPath
extern Terrain* terrain;
extern Sky* sky;
extern Camera* camera;
extern PathCurve* street2Path;  // street_2.ase, 250 samples
extern PathCurve* streetPath;   // street.ase, 450 samples
extern PathCurve* cameraPath;   // cam.ASE, 700 samples
