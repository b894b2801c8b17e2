// app/load_jobs.cpp -- the loader thread's two jobs: the scene objects, then the three paths.
//
// Runs on the loader thread and makes no OpenGL call: the textures and lists of what it builds
// are made on the main thread once it has been seen to end.
#include <string>

#include "actors/actor.h"
#include "app/globals.h"
#include "app/load_jobs.h"
#include "app/loading.h"
#include "assets/show_files.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "paths/point_file.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"

namespace {

constexpr int leadActorType = 2;    // plux.3DS
constexpr int secondActorType = 1;  // plux_red.3DS

struct PathJob {
    const char* file;  // under models/, exact case
    int sampleCount;
    PathCurve** target;
};

constexpr int sceneObjectSteps = 5;

void loadPath(const PathJob& job) {
    const std::string path = modelPath(job.file);
    // A fresh pointer per file: a file that cannot be read gives no points, never the points of
    // the file before it.
    PathPoint* points = nullptr;
    int count = loadPathPoints(path.c_str(), points);
    if (!points)
        count = 0;
    *job.target = new PathCurve(count, points, job.sampleCount, Linear, 0, 0);
    delete[] points;
}

}  // namespace

int loaderThreadMain() {
    loadSceneObjects();
    loadPaths();
    return 0;
}

void loadSceneObjects() {
    for (int step = 0; step < sceneObjectSteps; ++step)
        runLoadStep(step);
}

void loadPaths() {
    for (int step = sceneObjectSteps; step < loadStepCount; ++step)
        runLoadStep(step);
}

void runLoadStep(int step) {
    // Each pointer is stored as soon as its object is built, in this order.
    switch (step) {
    case 0:
        leadActor = new Actor(leadActorType);
        break;
    case 1:
        secondActor = new Actor(secondActorType);
        break;
    case 2:
        terrain = new Terrain();
        break;
    case 3:
        sky = new Sky();
        break;
    case 4:
        camera = new Camera();
        break;
    case 5:
        loadPath({leadStreetPathFile.file, leadStreetPathFile.sampleCount, &street2Path});
        break;
    case 6:
        loadPath({secondStreetPathFile.file, secondStreetPathFile.sampleCount, &streetPath});
        break;
    case 7:
        loadPath({cameraPathFile.file, cameraPathFile.sampleCount, &cameraPath});
        break;
    default:
        break;
    }
}

TitleScreen::Loader sceneLoader() { return {loading::start, loading::ready, loading::waitForEnd, loaderThreadMain}; }
