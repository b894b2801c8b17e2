// app/main.cpp -- program entry: the full-screen question, the window, the callbacks, GLUT's loop.
#include <GL/freeglut.h>

#include "app/display.h"
#include "app/gl_setup.h"
#include "app/keyboard.h"
#include "app/pacing.h"
#include "app/reshape.h"
#include "app/variant.h"
#include "platform/prompt.h"

namespace {

constexpr int initialWindowWidth = 800;
constexpr int initialWindowHeight = 600;
constexpr int initialWindowX = 10;
constexpr int initialWindowY = 10;

} // namespace

int main(int argc, char** argv) {
    // Full screen unless the answer is No: a failed or missing answer counts as Yes.
    const bool fullScreen =
        platform::askYesNo("Running Fullscreen Mode?", "Switch to FullScreen?") != platform::Answer::No;

    glutInitWindowSize(initialWindowWidth, initialWindowHeight);
    glutInitWindowPosition(initialWindowX, initialWindowY);
    glutInit(&argc, argv);
    glutInitDisplayMode(variant::displayMode());
    // The title is the program's own path; a program started without any argument still gets one.
    glutCreateWindow(argc > 0 && argv[0] ? argv[0] : "teaser");
    initApplication();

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
