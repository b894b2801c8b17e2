// record/private_display.h -- an X server of the recorder's own (Xvfb), for the GLUT window it
// draws into.
//
// The window needs an X display: freeglut opens its windows and bitmap fonts only there, and
// teaser_accum's accumulation buffer exists only in a GLX visual (Mesa's surfaceless EGL offers
// none). The server is private so that nothing else covers, moves or resizes the window; it ends
// when the recorder does.
#pragma once
#include <string>

namespace record {

// Starts Xvfb with a screen of at least width x height, 24-bit, GLX on, no network, and sets
// DISPLAY to it. False with `error` when it cannot be started.
bool startPrivateDisplay(int width, int height, std::string& error);

}  // namespace record
