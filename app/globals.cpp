// app/globals.cpp -- the program-wide state with its initial values.
#include "app/globals.h"

ScreenState screenState = Title;
bool driveStarted = false;
bool paused = false;
bool drawTerrain = true;
bool drawSky = true;
bool cullBackFaces = true;
bool blurEnabled = true;
bool shadowsEnabled = true;
bool showAxes = false;
bool showPathDebug = false;
int windowWidth = 800;
int windowHeight = 600;
float currentTime = 0.0f;
float frameCount = 0.0f;
float lastFpsTime = 0.0f;
float lastTickTime = 0.0f;
int framesPerSecond = 0;
int blinkCounter = 0;
DriveState driveState = FreeLoop;
bool driveWaiting = false;
bool cameraArrived = true;
CameraTarget cameraTarget;
int cameraPathIndex = 0;
int lapCounter = 0;
int blurCaptureRate = 50;
float lastBlurCaptureTime = 0.0f;
unsigned blurTexture = 0;
float blurFactor = 0.6f;

// The same values as the definitions above, in the same order (the globals test holds them to it).
void resetProgramState() {
    screenState = Title;
    driveStarted = false;
    paused = false;
    drawTerrain = true;
    drawSky = true;
    cullBackFaces = true;
    blurEnabled = true;
    shadowsEnabled = true;
    showAxes = false;
    showPathDebug = false;
    windowWidth = 800;
    windowHeight = 600;
    currentTime = 0.0f;
    frameCount = 0.0f;
    lastFpsTime = 0.0f;
    lastTickTime = 0.0f;
    framesPerSecond = 0;
    blinkCounter = 0;
    driveState = FreeLoop;
    driveWaiting = false;
    cameraArrived = true;
    cameraTarget = CameraTarget{};
    cameraPathIndex = 0;
    lapCounter = 0;
    blurCaptureRate = 50;
    lastBlurCaptureTime = 0.0f;
    blurTexture = 0;
    blurFactor = 0.6f;
}

Light* light = nullptr;
TitleScreen* titleScreen = nullptr;
EndScreen* endScreen = nullptr;
Actor* leadActor = nullptr;
Actor* secondActor = nullptr;
Terrain* terrain = nullptr;
Sky* sky = nullptr;
Camera* camera = nullptr;
PathCurve* street2Path = nullptr;
PathCurve* streetPath = nullptr;
PathCurve* cameraPath = nullptr;
