// app/variant.h -- what differs between the two programs: the blur, the display mode, key l.
//
// Each program links exactly one implementation: variant_feedback_gl.cpp (teaser, texture
// feedback) or variant_accum_gl.cpp (teaser_accum, accumulation buffer). Main thread, GL.
#pragma once

namespace variant {

unsigned displayMode();  // GLUT display mode of the window
void onKeyL();           // what key l adjusts
void setupDrive();       // at the drive's GL setup (teaser: the blur texture)
// Drive frame, after camera and light (teaser: the capture decision; drawScene draws what the
// capture shows).
void beforeScene(void (*drawScene)() = nullptr);
void blurLayer();        // drive frame, after the actors: the blur layer

}  // namespace variant
