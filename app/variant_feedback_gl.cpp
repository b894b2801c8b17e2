// app/variant_feedback_gl.cpp -- teaser: motion blur by a fed-back texture, key l steps the capture rate.
//
// Main thread, GL.
#include <GL/freeglut.h>

#include <cstdio>

#include "app/blur.h"
#include "app/blur_settings.h"
#include "app/globals.h"
#include "app/variant.h"
#include "platform/clock.h"

namespace {

// GLUT_RGBA is 0, so the sum is 2 (double) + 16 (depth) + 32 (stencil) = 50; this blur lives in a
// texture and needs no accumulation bit.
constexpr unsigned feedbackDisplayMode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL;
static_assert(feedbackDisplayMode == 50, "the window's display mode value");
constexpr int blurTextureComponents = 3;
constexpr float secondsPerMillisecond = 0.001f;

}  // namespace

namespace variant {

unsigned displayMode() { return feedbackDisplayMode; }

void onKeyL() {
    blurCaptureRate = nextBlurCaptureRate(blurCaptureRate);
    printf("%i", blurCaptureRate);
    // The number has no newline after it, so a line-buffered console would hold it back without
    // this flush.
    fflush(stdout);
}

void setupDrive() { createEmptyTexture(blurTexture, blurTextureSize, blurTextureComponents, GL_RGB); }

void beforeScene(void (*drawScene)()) {
    // The capture takes its time in seconds: 2500 ms goes in as 2.5.
    if (blurEnabled)
        captureBlurLayerIfDue(static_cast<float>(platform::milliseconds()) * secondsPerMillisecond, drawScene);
}

void blurLayer() {
    // Same flag as in beforeScene: while it stays off, the layer is neither captured nor drawn.
    if (blurEnabled)
        drawBlurLayer();
}

}  // namespace variant
