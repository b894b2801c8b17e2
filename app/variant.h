// app/variant.h -- what differs between the two programs: the blur, the display mode, key l.
//
// Each program links exactly one implementation: variant_feedback_gl.cpp (teaser, texture
// feedback) or variant_accum_gl.cpp (teaser_accum, accumulation buffer). Main thread, GL.
#pragma once

namespace variant {

unsigned displayMode();  // GLUT display mode of the window
void onKeyL();           // what key l adjusts
void setupDrive();       // at the drive's GL setup (teaser: the blur texture)
void beforeScene();      // drive frame, after camera and light (teaser: capture decision)
void blurLayer();        // drive frame, after the actors: the blur layer

}  // namespace variant
