// app/globals.cpp -- the program-wide state with its initial values.
#include "app/globals.h"

int screenState = Title;
bool driveStarted = false;
bool paused = false;
bool drawTerrain = true;
bool drawSky = true;
bool cullBackFaces = true;
bool blurEnabled = true;
bool shadowsEnabled = true;
bool showAxes = false;
bool showPathDebug = false;
double fieldOfViewY = 90.0;
double driveNearPlane = 1.0;
double driveFarPlane = 10000.0;
int windowWidth = 800;
int windowHeight = 600;
float currentTime = 0.0f;
float frameCount = 0.0f;
float lastFpsTime = 0.0f;
float lastTickTime = 0.0f;
int framesPerSecond = 0;
int blinkCounter = 0;
int driveState = FreeLoop;
bool driveWaiting = false;
bool cameraArrived = true;
CameraTarget cameraTarget;
int cameraPathIndex = 0;
int lapCounter = 0;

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
