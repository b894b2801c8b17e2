// app/globals.cpp -- the program-wide state with its initial values.
#include "app/globals.h"

// Holds the program's variable state and its scene-object pointers in two objects, and gives their
// members plain names through references. Code elsewhere uses those names, and a write through one
// lands in the object itself.
ProgramState programState;

// A new variable needs its member with an initial value, the extern in the header and a binding
// here.
ScreenState &screenState = programState.screenState;
bool &driveStarted = programState.driveStarted;
bool &paused = programState.paused;
bool &drawTerrain = programState.drawTerrain;
bool &drawSky = programState.drawSky;
bool &cullBackFaces = programState.cullBackFaces;
bool &blurEnabled = programState.blurEnabled;
bool &shadowsEnabled = programState.shadowsEnabled;
bool &showAxes = programState.showAxes;
bool &showPathDebug = programState.showPathDebug;
int &windowWidth = programState.windowWidth;
int &windowHeight = programState.windowHeight;
float &currentTime = programState.currentTime;
float &frameCount = programState.frameCount;
float &lastFpsTime = programState.lastFpsTime;
float &lastTickTime = programState.lastTickTime;
int &framesPerSecond = programState.framesPerSecond;
int &blinkCounter = programState.blinkCounter;
DriveState &driveState = programState.driveState;
bool &driveWaiting = programState.driveWaiting;
bool &cameraArrived = programState.cameraArrived;
CameraTarget &cameraTarget = programState.cameraTarget;
int &cameraPathIndex = programState.cameraPathIndex;
int &lapCounter = programState.lapCounter;
int &blurCaptureRate = programState.blurCaptureRate;
float &lastBlurCaptureTime = programState.lastBlurCaptureTime;
unsigned &blurTexture = programState.blurTexture;
float &blurFactor = programState.blurFactor;

// Assigns into the existing object, so the references stay bound: a lapCounter of 1 reads 0
// afterwards. No GL call is made, so a texture blurTexture named stays in the context.
void resetProgramState() { programState = ProgramState{}; }

// Kept outside ProgramState, so the reset's assignment cannot overwrite these pointers.
SceneObjects sceneObjects;

// References to the pointers, not copies: setting light to null after deleting it also clears
// sceneObjects.light.
Light *&light = sceneObjects.light;
TitleScreen *&titleScreen = sceneObjects.titleScreen;
EndScreen *&endScreen = sceneObjects.endScreen;
Actor *&leadActor = sceneObjects.leadActor;
Actor *&secondActor = sceneObjects.secondActor;
Terrain *&terrain = sceneObjects.terrain;
Sky *&sky = sceneObjects.sky;
Camera *&camera = sceneObjects.camera;
PathCurve *&street2Path = sceneObjects.street2Path;
PathCurve *&streetPath = sceneObjects.streetPath;
PathCurve *&cameraPath = sceneObjects.cameraPath;
