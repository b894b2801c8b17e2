// app/overlay.h -- the text written over the window: bitmap text, the frames-per-second counter
// and the choice of the drive's blinking status text.
//
// drawBitmapText and drawFramesPerSecond (overlay_gl.cpp) issue GL and GLUT calls on the main
// thread; the rules (overlay.cpp) do not.
#pragma once

#include "app/globals.h"

// `text` at the raster position (x, y, z) in the current colour, untextured; null draws nothing.
// Expects lighting off (a lit raster position takes the lit colour). Leaves texturing as it
// found it; changes the raster position.
void drawBitmapText(int x, int y, int z, const char* text);
// The counter's three digits in red at the upper right of the identity view. Leaves lighting
// ON whatever it was, and the current colour red (the drive's status text relies on that red).
void drawFramesPerSecond();

constexpr int framesPerSecondTextSize = 4;  // three digits and the terminating zero
// The counter as three digits with leading zeros: 7 gives "007". Values of 1000 and more give
// "999" (a fourth digit would not fit and the first character would be no digit); negative
// values give "000".
void framesPerSecondText(int rate, char text[framesPerSecondTextSize]);

// The counter after the display's reset: 0 at blinkPeriod, otherwise unchanged.
int wrapBlinkCounter(int counter);
// The drive's status text for this frame, or null for none (started: driveStarted; counter:
// blinkCounter after the reset; state: driveState; waiting: driveWaiting). Before d the request
// text shows on every frame; after it the text blinks with the counter and follows the script.
const char* statusText(bool started, int counter, DriveState state, bool waiting);
