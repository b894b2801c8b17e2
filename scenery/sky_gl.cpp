// scenery/sky_gl.cpp -- the sky's textures, list and drawing: main thread.
#include <GL/gl.h>

#include "scenery/display_list.h"
#include "scenery/sky.h"

void Sky::loadTextures() { ::loadTextures(model, textures); }

// The per-object form: untextured parts show their material colours.
void Sky::compileList() { displayList = compilePerObjectList(model, &textures, nullptr); }

// Unlit: the colours and textures appear at full strength whatever the light.
void Sky::draw() {
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glCallList(displayList);
    glEnable(GL_LIGHTING);
    glPopAttrib();
    glPopMatrix();
}
