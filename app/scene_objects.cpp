// app/scene_objects.cpp -- the release of the scene objects the loading jobs build.
//
// No GL: their destructors issue no GL calls (the GL part of the release is scene_objects_gl.cpp).
#include "app/scene_objects.h"

#include "actors/actor.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"

void SceneObjects::releaseLoaded() {
    delete leadActor;
    delete secondActor;
    delete terrain;
    delete sky;
    delete camera;
    delete street2Path;
    delete streetPath;
    delete cameraPath;
    leadActor = secondActor = nullptr;
    terrain = nullptr;
    sky = nullptr;
    camera = nullptr;
    street2Path = streetPath = cameraPath = nullptr;
}
