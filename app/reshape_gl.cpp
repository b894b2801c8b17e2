// app/reshape_gl.cpp -- a new window size: viewport and projection.
//
// Main thread only, with the window's GL context current.
#include <GL/gl.h>
#include <GL/glu.h>

#include "app/globals.h"
#include "app/reshape.h"

void applyWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With a height of 0 the projection stays the identity. The planes are those of the screen
    // shown at this reshape; nothing recomputes them when the screen changes.
    if (height != 0) {
        const Projection& p = screenState == Title ? titleProjection : driveProjection;
        gluPerspective(p.fieldOfViewY, projectionAspect(width, height), p.nearPlane, p.farPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
