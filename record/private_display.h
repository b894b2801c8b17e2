// record/private_display.h -- an X server of our own (Xvfb): the recorder's, for the GLUT window it
// draws into, and the tests' that need a display of their own or of a given kind.
//
// The recorder's window needs an X display: freeglut opens its windows and bitmap fonts only there,
// and teaser_accum's accumulation buffer exists only in a GLX visual (Mesa's surfaceless EGL offers
// none). The server is private so that nothing else covers, moves or resizes the window; it ends
// when the recorder does. Main thread (the server is tied to the thread that starts it).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace record {

// A started Xvfb: its process and the display name it serves (":N").
struct XServer {
    pid_t pid = -1;
    std::string display;
};

// Starts Xvfb with `arguments` (screens, extensions, -nolisten...) after the -displayfd through
// which it says its display number, and waits until it accepts connections (at most 30 s). Its
// output goes nowhere; it is ended when the thread that started it ends. False with `error` when
// it cannot be started.
bool startXvfb(const std::vector<std::string>& arguments, XServer& server, std::string& error);

// Ends a started server and waits for it; nothing when none was started.
void stopXvfb(XServer& server);

// Starts Xvfb with a screen of at least width x height, 24-bit, GLX on, no network, ending when
// its last client leaves, and sets DISPLAY to it. False with `error` when it cannot be started.
bool startPrivateDisplay(int width, int height, std::string& error);

}  // namespace record
