// platform/display_check_x11_gl.cpp -- the X display and its GLX visuals, checked before GLUT opens them.
#include "platform/display_check.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

// The first "-display" that has a value wins. The loop stops one short of the last argument, so a
// trailing "-display" without a value falls through to the environment variable.
std::string displayName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "-display") == 0 && argv[i + 1])
            return argv[i + 1];
    }
    const char* variable = std::getenv("DISPLAY");
    return variable ? variable : "";
}

// Checks run from the outside in: name, connection, GLX, visual. The first failure fills `problem`
// and returns, and each exit after a successful open closes the connection first.
bool checkDisplay(const std::string& display, unsigned int glutMode, std::string& problem) {
    problem.clear();
    if (display.empty()) {
        problem = "no X display to open a window on: DISPLAY is not set";
        return false;
    }
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) {
        problem = "cannot connect to the X display \"" + display + "\"";
        return false;
    }
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(connection, &errorBase, &eventBase)) {
        problem = "the X display \"" + display + "\" has no GLX extension, so it cannot show OpenGL";
        XCloseDisplay(connection);
        return false;
    }
    // The buffers GLUT will ask for; a size of 1 means "any size".
    int attributes[32];
    // Counts ints, not pairs. With every optional buffer asked for there are 12 pairs, so 24 ints
    // plus the terminator, 25 of the 32.
    int n = 0;
    std::vector<std::string> buffers;
    auto add = [&](int name, int value) {
        attributes[n++] = name;
        attributes[n++] = value;
    };
    add(GLX_RENDER_TYPE, GLX_RGBA_BIT);
    add(GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT);
    // Without this attribute GLX does not care about double buffering, so either kind of
    // configuration matches.
    if (glutMode & GLUT_DOUBLE)
        add(GLX_DOUBLEBUFFER, True);
    add(GLX_RED_SIZE, 1);
    add(GLX_GREEN_SIZE, 1);
    add(GLX_BLUE_SIZE, 1);
    if (glutMode & GLUT_ALPHA) {
        add(GLX_ALPHA_SIZE, 1);
        buffers.push_back("alpha");
    }
    if (glutMode & GLUT_DEPTH) {
        add(GLX_DEPTH_SIZE, 1);
        buffers.push_back("depth");
    }
    if (glutMode & GLUT_STENCIL) {
        add(GLX_STENCIL_SIZE, 1);
        buffers.push_back("stencil");
    }
    if (glutMode & GLUT_ACCUM) {
        add(GLX_ACCUM_RED_SIZE, 1);
        add(GLX_ACCUM_GREEN_SIZE, 1);
        add(GLX_ACCUM_BLUE_SIZE, 1);
        buffers.push_back("accumulation");
    }
    // GLX reads name and value pairs until it meets None, so this must come after the last add.
    attributes[n] = None;
    int count = 0;
    // Only the number of matches matters, so the list is freed at once. With no match the call
    // returns null and `count` stays at 0.
    GLXFBConfig* configs = glXChooseFBConfig(connection, DefaultScreen(connection), attributes, &count);
    if (configs)
        XFree(configs);
    XCloseDisplay(connection);
    if (count <= 0) {
        problem = "the X display \"" + display + "\" has no OpenGL visual that is " +
                  ((glutMode & GLUT_DOUBLE) ? "double-buffered RGBA" : "RGBA");
        // Joins the names as a phrase: depth, stencil and accumulation give " with depth, stencil
        // and accumulation", and a single name gets only " with ".
        for (size_t i = 0; i < buffers.size(); ++i)
            problem += (i == 0 ? " with " : i + 1 == buffers.size() ? " and " : ", ") + buffers[i];
        if (!buffers.empty())
            problem += " buffers";
        return false;
    }
    return true;
}

}  // namespace platform
