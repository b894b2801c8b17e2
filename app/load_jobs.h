// app/load_jobs.h -- the loader thread's work: the scene objects, then the three paths.
//
// Runs on the loader thread (or, without one, on the main thread); no GL.
#pragma once
#include "screens/title_screen.h"

int loaderThreadMain();  // both jobs; 0
void loadSceneObjects();  // the two actors, terrain, sky and camera, stored as each is built
void loadPaths();         // street_2, street and camera paths from their point files

// The same work in its steps, in the jobs' order, one object each: for a loader without a thread,
// which runs one step between two frames.
constexpr int loadStepCount = 8;
void runLoadStep(int step);  // 0 to loadStepCount - 1

// The scene loader as the title screen is handed it: loaderThreadMain on the one loader thread
// (app/loading.h).
TitleScreen::Loader sceneLoader();
