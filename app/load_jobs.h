// app/load_jobs.h -- the loader thread's work: the scene objects, then the three paths.
//
// Runs on the loader thread (or, without one, on the main thread); no GL.
#pragma once

int loaderThreadMain();  // both jobs; 0
void loadSceneObjects();  // the two actors, terrain, sky and camera, stored as each is built
void loadPaths();         // street_2, street and camera paths from their point files
