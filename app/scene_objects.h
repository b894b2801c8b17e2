// app/scene_objects.h -- the show's scene objects as one record.
//
// The record alone, for code that hands scene objects around without the show's other state (the
// show's front door, the checker's replay). The show's own record is sceneObjects (app/globals.h).
#pragma once

class Light;
class TitleScreen;
class EndScreen;
class Actor;
class Terrain;
class Sky;
class Camera;
class PathCurve;

// The scene objects, owned for the rest of the run. The loader thread writes the eight it builds
// (leadActor to cameraPath), once each, before the main thread has seen it end; everything else is
// the main thread's. One record, so that a driver or a test can release them all at once.
struct SceneObjects {
    Light *light = nullptr;
    TitleScreen *titleScreen = nullptr;
    EndScreen *endScreen = nullptr;
    Actor *leadActor = nullptr;   // type 2, street2Path; "nollo" in the draw report
    Actor *secondActor = nullptr; // type 1, streetPath
    Terrain *terrain = nullptr;
    Sky *sky = nullptr;
    Camera *camera = nullptr;
    PathCurve *street2Path = nullptr; // street_2.ase, 250 samples
    PathCurve *streetPath = nullptr;  // street.ase, 450 samples
    PathCurve *cameraPath = nullptr;  // cam.ASE, 700 samples

    // Deletes every object and empties every pointer. GL, main thread, with no loader running:
    // the end screen releases its picture and its texts' lists (scene_objects_gl.cpp).
    void release();
    // Deletes the eight objects the loading jobs build (leadActor to cameraPath) and empties their
    // pointers; the screens and the light stay. No GL (scene_objects.cpp), with no loader running.
    void releaseLoaded();
};
