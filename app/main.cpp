// app/main.cpp -- program entry: the full-screen question, the window, the callbacks, GLUT's loop.
#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frame_check.h"
#include "app/show.h"
#include "app/variant.h"
#include "log/message_log.h"
#include "platform/display_check.h"
#include "platform/prompt.h"
#include "platform/window_identity.h"

namespace {

constexpr int initialWindowWidth = 800;
constexpr int initialWindowHeight = 600;
constexpr int initialWindowX = 10;
constexpr int initialWindowY = 10;

// GLUT's own fatal errors and warnings become our report lines.
void reportGlut(void (*sink)(const char*, const char*), const char* format, va_list arguments) {
    sink("GLUT", reportMessageV(format, arguments).c_str());
}
// The display GLUT opens, for the handler below.
std::string displayToCheck;

// A fatal error ends the process with status 1, as GLUT does without a handler: freeglut carries on
// after a handler that returns, without the display it failed to open, and crashes. A display that
// is missing, unreachable or without the visual this program needs is said in one line of our own
// instead of GLUT's. The check runs only here: on the way to a window it would load the GL driver on
// a connection of its own, which costs the start-up some 10 ms.
void onGlutError(const char* format, va_list arguments) {
    std::string problem;
    if (!platform::checkDisplay(displayToCheck, variant::displayMode(), problem))
        reportError("main", problem.c_str());
    else
        reportGlut(reportError, format, arguments);
    std::exit(EXIT_FAILURE);
}
void onGlutWarning(const char* format, va_list arguments) { reportGlut(reportWarning, format, arguments); }

// GLUT's callbacks, each a call of the show: one frame, then whatever the program's build checks
// after it (nothing in the shipped programs); the step between frames; a key; a new window size.
void onDisplay() {
    show::draw();
    framecheck::afterFrame();
}
void onIdle() {
    if (show::advance())
        glutPostRedisplay();
}
void onKeyboard(unsigned char key, int, int) { show::key(key); }
void onReshape(int width, int height) { show::resize(width, height); }

} // namespace

int main(int argc, char** argv) {
    // Full screen unless the answer is No: a failed or missing answer counts as Yes.
    const bool fullScreen =
        platform::askYesNo("Running Fullscreen Mode?", "Switch to FullScreen?") != platform::Answer::No;

    displayToCheck = platform::displayName(argc, argv);  // before glutInit takes "-display" out
    glutInitErrorFunc(onGlutError);
    glutInitWarningFunc(onGlutWarning);
    glutInitWindowSize(initialWindowWidth, initialWindowHeight);
    glutInitWindowPosition(initialWindowX, initialWindowY);
    glutInit(&argc, argv);
    glutInitDisplayMode(variant::displayMode());
    // The title is the program's own path; a program started without any argument still gets one.
    glutCreateWindow(argc > 0 && argv[0] ? argv[0] : "teaser");
    platform::markWindowWithProcess();
    show::start();

    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutIdleFunc(onIdle);
    if (fullScreen) {
        // Without a window manager freeglut makes the window full screen by moving it by minus its
        // offset from its parent, which it takes for a frame; with the screen as the parent that
        // leaves it at (-10, -10) with a strip of the screen uncovered. From (0, 0) it covers it all.
        glutPositionWindow(0, 0);
        glutFullScreen();
    }
    glutMainLoop();
    return 0;
}
