// app/app.h -- the program's entry steps and GLUT callbacks.
//
// Main thread only. GLUT calls the callbacks; tests call the pure helpers.
#pragma once
#include <cstdint>

// entry_gl.cpp: window and GL state sets.
void initApplication();
void setupDriveGlState();
void leaveDrive();
void onReshape(int width, int height);
// reshape.cpp: aspect handed to the projection for a window of width x height (height > 0).
double projectionAspect(int width, int height);

// keyboard_gl.cpp (onKeyboard) and keyboard.cpp (restartDrive and the key table, no GL)
void onKeyboard(unsigned char key, int x, int y);
void restartDrive();

// pacing_gl.cpp (onIdle) and pacing.cpp (the rule it follows)
void onIdle();
struct PacingResult {
    bool report;  // print the frames-per-second line
    bool tick;    // run one drive tick
    bool redisplay;  // ask for a frame; false while paused
};
PacingResult advancePacing(uint32_t nowMs);  // updates the pacing globals, no GL

// drive.cpp: one 30 Hz tick of the script; the argument is ignored.
void updateDrive(int unused);
// drive.cpp: the script from its start: lap count, camera back to its vantage point with the
// first camera sample as its target, no synchronise request, FreeLoop. The street paths are set
// to sample 0 (the script's own restart) or keep their places (key d). Needs the camera and the
// camera path, and with Rewind both street paths.
enum class StreetPaths { KeepPlace, Rewind };
void restartScript(StreetPaths streets);

// display_gl.cpp
void onDisplay();

// overlay_gl.cpp
void drawBitmapText(int x, int y, int z, const char* text);
void drawFramesPerSecond();

// load_jobs.cpp: the loader thread's work; no GL.
int loaderThreadMain();
void loadSceneObjects();
void loadPaths();
