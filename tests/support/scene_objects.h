// tests/support/scene_objects.h -- releases the scene objects that the loading jobs build, so
// each test starts without them.
#pragma once
#include "actors/actor.h"
#include "app/globals.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"

namespace testsupport {

inline void releaseSceneObjects() {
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

}  // namespace testsupport
