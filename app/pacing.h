// app/pacing.h -- frame pacing: the GLUT idle callback and the rule it follows.
//
// Main thread only. onIdle (pacing_gl.cpp) calls GLUT; advancePacing (pacing.cpp) does not.
#pragma once
#include <cstdint>

// Reports music whose decoding failed (app/music_start.h), reads the clock, prints the
// frames-per-second line, runs a drive tick, asks for a frame.
void onIdle();

struct PacingResult {
    bool report;     // print the frames-per-second line
    bool tick;       // run one drive tick
    bool redisplay;  // ask for a frame; false while paused
};
PacingResult advancePacing(uint32_t nowMs);  // updates the pacing globals, no GL
