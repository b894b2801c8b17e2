// actors/shadow_darkening.h -- the pass after the shadow volumes: darkens what they counted.
//
// Main thread only, GL (shadow_darkening_gl.cpp).
#pragma once

struct ShadowVolumeLimit;

// Darkens to 20% every pixel whose stencil value is not 0 (and whose depth is not nearer than
// the middle of the range); leaves the stencil buffer and all GL state as they were. With the
// frame's `limit`, only inside the rectangle its volumes stayed in, when it knows one.
void drawShadowDarkening(const ShadowVolumeLimit* limit = nullptr);
