// record/frame_readback.h -- the finished frame read back from GL.
//
// Main thread, with the window's GL context current (frame_readback_gl.cpp).
#pragma once
#include <cstdint>
#include <vector>

namespace record {

// The window's width x height pixels as RGBA, bottom row first, from the front buffer (a
// single-buffered window after its flush) or the back buffer (a double-buffered one after its
// swap, which leaves the back buffer as it was). RGBA: Mesa reads it back at about half the cost
// of RGB.
void readBackFrame(int width, int height, bool front, std::vector<uint8_t> &rgba);

} // namespace record
