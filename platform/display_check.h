// platform/display_check.h -- whether the X display can give the program its OpenGL window.
//
// Stands in for the window system's own failure reports: GLUT ends the process with its own
// message when the display is missing or has no suitable visual; this check finds the same
// faults first, so the program can report them in one line of its own. Main thread, before glutInit.
#pragma once
#include <string>

namespace platform {

// The display the program will use: the value after a "-display" argument (as GLUT takes it),
// else the DISPLAY environment variable; empty when neither names one.
std::string displayName(int argc, char** argv);

// True when `display` can be reached, offers GLX and has a double-buffered RGBA visual with the
// buffers of `glutMode` (GLUT_DEPTH, GLUT_STENCIL, GLUT_ACCUM, GLUT_ALPHA bits). Otherwise false,
// and `problem` says which of these failed, naming the display.
// On success the check's own connection stays open until closeDisplayCheck(): asking for the
// visuals has loaded the GL driver, and closing the connection would unload it, so that GLUT's
// connection would load it all over again (some 30 ms with Mesa's software renderer). Close it once
// the window exists.
bool checkDisplay(const std::string& display, unsigned int glutMode, std::string& problem);

// Closes the connection of the last successful checkDisplay, if one is open.
void closeDisplayCheck();

}  // namespace platform
