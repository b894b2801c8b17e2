// app/globals.h -- the program-wide state: screen, toggles, projection, pacing clocks, drive
// script and the scene objects.
//
// Main thread only, except the scene-object pointers of the loading jobs, which the loader
// thread writes once each before the main thread has seen it end (and reads none before).
#pragma once
#include "app/scene_objects.h"
#include "assets/show_files.h"
#include "screens/screen_state.h"

enum DriveState : int {
    FreeLoop = 0,
    SecondStarts = 1,
    LeadParked = 2,
    BothParked = 3,
    BothDrive = 4,
    CameraRun = 5,
};

struct CameraTarget {
    double px = 0, py = 0, pz = 0; // the camera path's current sample
    double dx = 0, dy = 0, dz = 0; // that sample's displacement to the next one
};

// A setting that nothing changes (the projections are the show's facts: assets/show_files.h).
inline constexpr int blurTextureSize = 512; // teaser: side of the blur texture and capture viewport, pixels

// The variable state with its initial values, each with who writes it and who reads it. Code
// reads and writes the variables by their own names (below); resetProgramState puts them all
// back to these values.
struct ProgramState {
    ScreenState screenState = Title; // keys d and Escape, the title screen; read by reshape, display, drive
    bool driveStarted = false;       // key d and the restarts; read by display, drive, blur
    bool paused = false;             // key 0; read by the idle callback
    bool drawTerrain = true;         // key t; display
    bool drawSky = true;             // key h; display
    bool cullBackFaces = true;       // key b; drive GL setup
    bool blurEnabled = true;         // key p; display, blur
    bool shadowsEnabled = true;      // key s; display
    bool showAxes = false;           // key o; display
    bool showPathDebug = false;      // key c; display
    int windowWidth = 800;           // pixels; written by reshape, read by the blur
    int windowHeight = 600;
    float currentTime = 0.0f; // seconds; pacing
    float frameCount = 0.0f;  // idle calls since the last report
    float lastFpsTime = 0.0f;
    float lastTickTime = 0.0f;
    int framesPerSecond = 0;          // latest report; overlay
    int blinkCounter = 0;             // +1 per drive tick, back to 0 at 30 by the display
    DriveState driveState = FreeLoop; // the drive script and key d's restart; display, drive
    bool driveWaiting = false;        // the camera waits at the end of its run
    bool cameraArrived = true;        // latest result of Camera::track
    CameraTarget cameraTarget;
    int cameraPathIndex = 0;
    int lapCounter = 0;
    int blurCaptureRate = 50;         // teaser: captures per second at most, 0 none; key l; blur
    float lastBlurCaptureTime = 0.0f; // teaser: seconds of the last capture; blur
    unsigned blurTexture = 0;         // teaser: GL texture name, made by the drive setup; blur
    float blurFactor = 0.6f;          // teaser_accum: weight of the accumulated past frames; key l; blur
};
extern ProgramState programState;

extern ScreenState &screenState;
extern bool &driveStarted;
extern bool &paused;
extern bool &drawTerrain;
extern bool &drawSky;
extern bool &cullBackFaces;
extern bool &blurEnabled;
extern bool &shadowsEnabled;
extern bool &showAxes;
extern bool &showPathDebug;
extern int &windowWidth;
extern int &windowHeight;
extern float &currentTime;
extern float &frameCount;
extern float &lastFpsTime;
extern float &lastTickTime;
extern int &framesPerSecond;
extern int &blinkCounter;
extern DriveState &driveState;
extern bool &driveWaiting;
extern bool &cameraArrived;
extern CameraTarget &cameraTarget;
extern int &cameraPathIndex;
extern int &lapCounter;
extern int &blurCaptureRate;
extern float &lastBlurCaptureTime;
extern unsigned &blurTexture;
extern float &blurFactor;

// Puts every variable of ProgramState back to its initial value. The scene-object pointers below
// are left alone: they own their objects, and whoever made them releases them.
void resetProgramState();

// The scene objects of the show (app/scene_objects.h).
extern SceneObjects sceneObjects;

// The objects by their own names.
extern Light *&light;
extern TitleScreen *&titleScreen;
extern EndScreen *&endScreen;
extern Actor *&leadActor;
extern Actor *&secondActor;
extern Terrain *&terrain;
extern Sky *&sky;
extern Camera *&camera;
extern PathCurve *&street2Path;
extern PathCurve *&streetPath;
extern PathCurve *&cameraPath;
