// app/keyboard.cpp -- the key table and the drive restart, without OpenGL.
#include "app/keyboard.h"

#include <cstdio>

#include "actors/actor.h"
#include "app/drive.h"
#include "app/globals.h"
#include "app/loading.h"
#include "app/show.h"
#include "paths/camera.h"
#include "paths/path_curve.h"

namespace {

constexpr int keyTiltTicks = 10;  // key m: a short tilt of the lead rider

unsigned char lowerCase(unsigned char key) {
    return key >= 'A' && key <= 'Z' ? static_cast<unsigned char>(key - 'A' + 'a') : key;
}

} // namespace

bool sceneObjectsReady() {
    // The drive is entered only after the title screen has seen the loader end. An end screen
    // reached during loading has the loader perhaps still storing the objects; ready() tells,
    // and makes its writes visible when it says yes.
    if (screenState == Drive)
        return true;
    return screenState == End && loading::ready();
}

void restartDrive() {
    if (!sceneObjectsReady() || !camera || !cameraPath)
        return;
    // The free loop goes on from the actors' current samples.
    restartScript(StreetPaths::KeepPlace);
}

void handleKey(unsigned char key, const KeyActions& actions) {
    switch (lowerCase(key)) {
    case show::escapeKey:
        actions.leaveDrive();
        screenState = End;
        break;
    case '+':
        fputs("fuck", stdout);
        fflush(stdout);
        break;
    case '0':
        paused = !paused;
        break;
    case 'b':
        // The GL change is immediate, whatever the screen; the drive setup reads the flag later.
        cullBackFaces = !cullBackFaces;
        actions.setFaceCulling(cullBackFaces);
        break;
    case 'c':
        showPathDebug = !showPathDebug;
        break;
    case 'd':
        if (screenState == Title)
            screenState = LoadRequested;
        else if (!driveStarted)
            driveStarted = true;
        else
            restartDrive();
        break;
    case 'h':
        drawSky = !drawSky;
        break;
    case 'l':
        actions.adjustBlur();
        break;
    case 'm':
        if (sceneObjectsReady() && leadActor)
            leadActor->startTilt(keyTiltTicks);
        break;
    case 'o':
        showAxes = !showAxes;
        break;
    case 'p':
        blurEnabled = !blurEnabled;
        break;
    case 's':
        shadowsEnabled = !shadowsEnabled;
        break;
    case 't':
        drawTerrain = !drawTerrain;
        break;
    default:
        break;
    }
}
