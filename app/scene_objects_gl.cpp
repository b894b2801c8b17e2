// app/scene_objects_gl.cpp -- the scene objects' release.
//
// GL, main thread: the end screen's destructor releases its picture and display lists.
#include "actors/actor.h"
#include "app/globals.h"
#include "app/title_screen.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "scenery/light.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "screens/end_screen.h"

void SceneObjects::release() {
    // The title screen first: its destructor waits for a loader it started, which writes the others.
    delete titleScreen;
    delete endScreen;
    delete light;
    delete leadActor;
    delete secondActor;
    delete terrain;
    delete sky;
    delete camera;
    delete street2Path;
    delete streetPath;
    delete cameraPath;
    *this = SceneObjects{};
}
