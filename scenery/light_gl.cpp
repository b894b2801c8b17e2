// scenery/light_gl.cpp -- sends the light to GL_LIGHT0.
#include <GL/gl.h>

#include "scenery/light.h"

// The position is transformed by the model-view matrix current now: the caller picks the frame.
void Light::enable() const {
    glDisable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
}
