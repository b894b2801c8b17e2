// scenery/terrain_gl.cpp -- the terrain's textures, list and drawing: main thread.
#include <GL/gl.h>

#include "scenery/display_list.h"
#include "scenery/terrain.h"

void Terrain::loadTextures() { ::loadTextures(model, textures); }

// The shared-array form: untextured parts are drawn white.
void Terrain::compileList() { displayList = compileSharedArrayList(model, textures); }

int Terrain::draw() {
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glCallList(displayList);
    glPopAttrib();
    glPopMatrix();
    return 0;
}
