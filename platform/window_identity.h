// platform/window_identity.h -- the program's window says which process it belongs to.
//
// GLUT names the window but does not set _NET_WM_PID, the property by which window managers and
// tools (and the window tests) tell one program's window from another of the same name.
#pragma once

namespace platform {

// Sets _NET_WM_PID on the current GLUT window to this process's id. Main thread, right after
// glutCreateWindow; does nothing without a current GLX window.
void markWindowWithProcess();

} // namespace platform
