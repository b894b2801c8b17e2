// paths/path_curve_gl.cpp -- the debug drawing of a path: its samples and its control polygon.
//
// Main thread, GL. Changes no state but the current colour, which stays cyan.
#include <GL/gl.h>

#include "paths/path_curve.h"

void PathCurve::drawDebug() const {
    glBegin(GL_LINE_STRIP);
    glColor4f(1, 1, 0, 1);
    for (int i = 0; i < sampleCount; ++i)
        glVertex3f(static_cast<float>(samplePoints[i].x), static_cast<float>(samplePoints[i].y),
                   static_cast<float>(samplePoints[i].z));
    glEnd();
    glBegin(GL_LINE_STRIP);
    glColor3f(0, 1, 1);
    for (int i = 0; i < controlCount; ++i)
        glVertex3f(static_cast<float>(controlPoints[i].x), static_cast<float>(controlPoints[i].y),
                   static_cast<float>(controlPoints[i].z));
    glEnd();
}
