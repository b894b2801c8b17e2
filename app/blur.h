// app/blur.h -- the motion blur's GL steps: the feedback texture (teaser) and the accumulation
// trio (teaser_accum), with the helpers they use.
//
// Main thread only: every function issues GL calls and needs the drive's current context.
#pragma once

// A new size x size texture of zeros with `components` components in the given pixel format,
// linear filtering, its name in `slot`; left bound to GL_TEXTURE_2D.
void createEmptyTexture(unsigned& slot, int size, int components, unsigned pixelFormat);

// A pixel-space projection: x from left to right, y from top to bottom (y grows downwards when
// top is 0), depth 0 to 1; the projection is pushed and the modelview matrix reset.
void beginOrtho2D(int left, int top, int right, int bottom);
void endOrtho2D();  // pops the projection, leaves the modelview matrix selected

// teaser: adds 0.9 x blurTexture over the whole window, top row at the top. Expects texturing on
// (modulate). Saves nothing but the matrices: leaves lighting and depth testing on (whatever they
// were), blending off with the function (GL_SRC_ALPHA, GL_ONE), blurTexture bound, the colour
// (1, 1, 1, 0.9) and the modelview matrix selected.
void drawBlurLayer();
// teaser: renders `drawScene` (the display's choice of what the blur shows; none when null) into
// the lower-left square with the previous blur picture behind it, where the scene left the depth
// buffer at its cleared value (1.0, as the frame's start leaves it), and copies that square into
// blurTexture, then clears colour, depth and stencil and restores the window viewport. Leaves the
// GL state as drawBlurLayer does, and whatever drawScene changes.
void captureBlurLayer(void (*drawScene)() = nullptr);
// teaser: the capture decision at `now` seconds: captures when more than 1 / blurCaptureRate
// seconds have passed since the last capture. True when it captured.
bool captureBlurLayerIfDue(float now, void (*drawScene)() = nullptr);

// teaser_accum: accumulation = factor x accumulation + (1 - factor) x frame; the frame then
// shows the accumulation. Changes no GL state.
void accumulateBlur(float factor);
// teaser_accum: zeroes the accumulation buffer (clear value 0), leaving other buffers alone.
void clearAccumulation();
