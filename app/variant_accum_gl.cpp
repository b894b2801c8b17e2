// app/variant_accum_gl.cpp -- teaser_accum: motion blur in the accumulation buffer, key l steps the factor.
//
// Main thread, GL.
#include <GL/freeglut.h>

#include "app/blur.h"
#include "app/blur_settings.h"
#include "app/globals.h"
#include "app/variant.h"

namespace {

constexpr unsigned accumDisplayMode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL | GLUT_ACCUM;
static_assert(accumDisplayMode == 54, "the window's display mode value");

}  // namespace

namespace variant {

unsigned displayMode() { return accumDisplayMode; }

void onKeyL() { blurFactor = nextBlurFactor(blurFactor); }

// The program never clears the accumulation buffer per frame; clearing it once here keeps the
// first frames from blending with whatever the buffer held (they fade in from black instead).
void setupDrive() { clearAccumulation(); }

void beforeScene(void (*)()) {}

void blurLayer() {
    if (blurEnabled)
        accumulateBlur(blurFactor);
}

}  // namespace variant
