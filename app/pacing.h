// app/pacing.h -- frame pacing: the rule of the step between frames (show::advance, GLUT's idle call).
//
// Main thread only; no GL.
#pragma once
#include <cstdint>

struct PacingResult {
    bool report;     // print the frames-per-second line
    bool tick;       // run one drive tick
    bool redisplay;  // ask for a frame; false while paused
};
PacingResult advancePacing(uint32_t nowMs);  // updates the pacing globals, no GL
