// platform/display_check.h -- whether the X display can give the program its OpenGL window.
//
// Explains the window system's own failure reports: GLUT ends the process with its own message
// when the display is missing or has no suitable visual; this check tells which of these faults it
// was, so the program can report it in one line of its own. Main thread, once GLUT has failed.
#pragma once
#include <string>

namespace platform {

// The display the program will use: the value after a "-display" argument (as GLUT takes it),
// else the DISPLAY environment variable; empty when neither names one.
std::string displayName(int argc, char** argv);

// True when `display` can be reached, offers GLX and has a double-buffered RGBA visual with the
// buffers of `glutMode` (GLUT_DEPTH, GLUT_STENCIL, GLUT_ACCUM, GLUT_ALPHA bits). Otherwise false,
// and `problem` says which of these failed, naming the display.
// Asking for the visuals loads the GL driver on a connection of the check's own, so the check is
// not for the way to a working window.
bool checkDisplay(const std::string& display, unsigned int glutMode, std::string& problem);

}  // namespace platform
