// app/frame_check.h -- what a program checks once each frame has been displayed.
//
// The shipped programs link frame_check_none.cpp, which checks nothing. The test builds of the
// programs (teaser_glcheck, teaser_accum_glcheck) link frame_check_gl_errors_gl.cpp instead, which
// reports every OpenGL error that the frame, or a key or reshape before it, has left behind.
// Main thread only, with the window's GL context current.
#pragma once

namespace framecheck {

// After each call of the display callback that returned.
void afterFrame();

}  // namespace framecheck
