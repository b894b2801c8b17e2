// app/load_jobs.h -- the loader thread's work: the scene objects, then the three paths.
//
// Runs on the loader thread (or, without one, on the main thread); no GL.
#pragma once

int loaderThreadMain();  // both jobs; 0
void loadSceneObjects();  // the two actors, terrain, sky and camera, stored as each is built
void loadPaths();         // street_2, street and camera paths from their point files

// The same work in its steps, in the jobs' order, one object each: for a loader without a thread,
// which runs one step between two frames.
constexpr int loadStepCount = 8;
void runLoadStep(int step);  // 0 to loadStepCount - 1
