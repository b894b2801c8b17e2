// app/scene_objects_gl.cpp -- the scene objects' release.
//
// GL, main thread: the end screen's destructor releases its picture and display lists.
#include "app/scene_objects.h"
#include "scenery/light.h"
#include "screens/end_screen.h"
#include "screens/title_screen.h"

void SceneObjects::release() {
    // The title screen first: its destructor waits for a loader it started, which writes the others.
    delete titleScreen;
    delete endScreen;
    delete light;
    releaseLoaded();
    *this = SceneObjects{};
}
