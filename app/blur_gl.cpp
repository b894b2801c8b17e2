// app/blur_gl.cpp -- the motion blur's GL steps: feedback texture (teaser), accumulation (teaser_accum).
//
// Main thread, GL.
#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "app/blur.h"
#include "app/blur_settings.h"
#include "app/globals.h"

namespace {

constexpr float blurLayerWeight = 0.9f;  // the layer adds 0.9 x the texture to the frame

}  // namespace

void createEmptyTexture(unsigned& slot, int size, int components, unsigned pixelFormat) {
    const size_t count = size > 0 && components > 0 ? static_cast<size_t>(size) * size * components : 0;
    std::vector<GLuint> zeros(count, 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    slot = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, components, size, size, 0, pixelFormat, GL_UNSIGNED_INT, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void beginOrtho2D(int left, int top, int right, int bottom) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void endOrtho2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

namespace {

// 0.9 x blurTexture added over the viewport, top row at the top, with the depth test as the
// caller has set it.
void addLayerQuad() {
    glPushMatrix();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, blurTexture);
    glColor4f(1, 1, 1, blurLayerWeight);
    beginOrtho2D(0, 0, windowWidth, windowHeight);
    glDisable(GL_LIGHTING);
    // y grows downwards here: texture row 1 (the top of the captured picture) at y = 0.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2i(0, 0);
    glTexCoord2f(0, 0);
    glVertex2i(0, windowHeight);
    glTexCoord2f(1, 0);
    glVertex2i(windowWidth, windowHeight);
    glTexCoord2f(1, 1);
    glVertex2i(windowWidth, 0);
    glEnd();
    glEnable(GL_LIGHTING);
    endOrtho2D();
    glDisable(GL_BLEND);
    glPopMatrix();
}

}  // namespace

void drawBlurLayer() {
    glDisable(GL_DEPTH_TEST);
    addLayerQuad();
    glEnable(GL_DEPTH_TEST);
}

// A window smaller than the texture in either direction captures the largest power-of-two
// square that it holds (the texture is redefined at that size and still stretched over the
// whole window), so the copy never reads outside the frame and the layer shows a whole picture.
void captureBlurLayer(void (*drawScene)()) {
    const int side = blurCaptureSide(windowWidth, windowHeight, blurTextureSize);
    if (side == 0)
        return;
    glViewport(0, 0, side, side);
    if (drawScene)
        drawScene();
    // The previous picture goes behind the scene: at the far end of the depth range it fills only
    // what the scene left at the cleared depth. Drawn first, it was painted over wherever the
    // scene is, the same picture for far more work.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDepthRange(1, 1);
    addLayerQuad();
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, blurTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, side, side, 0);
    // The capture leaves the stencil as the frame's start cleared it; clearing it again with the
    // depth spares the renderer keeping stencil bits apart from the depth bits they share.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(0, 0, windowWidth, windowHeight);
}

bool captureBlurLayerIfDue(float now, void (*drawScene)()) {
    if (!blurCaptureDue(now, lastBlurCaptureTime, blurCaptureRate))
        return false;
    lastBlurCaptureTime = now;
    captureBlurLayer(drawScene);
    return true;
}

void accumulateBlur(float factor) {
    glAccum(GL_MULT, factor);
    glAccum(GL_ACCUM, 1.0f - factor);
    glAccum(GL_RETURN, 1.0f);
}

void clearAccumulation() {
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
}
