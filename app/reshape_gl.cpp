// app/reshape_gl.cpp -- the reshape callback: window size, viewport and projection.
//
// Main thread only, with the window's GL context current.
#include <GL/gl.h>
#include <GL/glu.h>

#include "app/globals.h"
#include "app/reshape.h"

namespace {

constexpr double titleNearPlane = 10.0;
constexpr double titleFarPlane = 800.0;

}  // namespace

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With a height of 0 the projection stays the identity. The planes are those of the screen
    // shown at this reshape; nothing recomputes them when the screen changes.
    if (height != 0) {
        const bool title = screenState == Title;
        gluPerspective(fieldOfViewY, projectionAspect(width, height), title ? titleNearPlane : driveNearPlane,
                       title ? titleFarPlane : driveFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
