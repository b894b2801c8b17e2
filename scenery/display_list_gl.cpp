// scenery/display_list_gl.cpp -- compiling the corner arrays into display lists.
//
// Main thread only. Client-array state is not recorded in a list: glDrawArrays inside GL_COMPILE
// copies the arrays' contents, so the lists stay valid without them.
#include <GL/gl.h>

#include "scenery/display_list.h"

namespace {

// An object whose corner arrays were never built has nothing that can be drawn.
bool drawable(const MeshObject& object) { return object.faceCount > 0 && object.cornerVertices; }

}  // namespace

void emitObject(const MeshObject& object, const Model3ds& model, const TextureTable* textures) {
    (void)model;
    if (object.textured) {
        glEnable(GL_TEXTURE_2D);
        glColor3ub(255, 255, 255);
        if (textures) {
            // A material index of -1 (a group named an unknown material) or beyond the table has
            // no slot: such an object binds the default texture 0, never a stale or foreign entry.
            const bool inTable = object.materialIndex >= 0 && object.materialIndex < textureTableSize;
            glBindTexture(GL_TEXTURE_2D, inTable ? (*textures)[object.materialIndex] : 0);
        }
    } else {
        glDisable(GL_TEXTURE_2D);
        glColor3ub(255, 255, 255);
    }
}

uint32_t compileSharedArrayList(const Model3ds& model, const TextureTable& textures) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (int i = 0; i < existingObjects(model); ++i) {
        const MeshObject& object = model.objects[i];
        emitObject(object, model, &textures);
        if (!drawable(object))
            continue;
        glVertexPointer(3, GL_FLOAT, 0, object.cornerVertices.get());
        glNormalPointer(GL_FLOAT, 0, object.cornerNormals.get());
        glTexCoordPointer(2, GL_FLOAT, 0, object.cornerTexCoords.get());
        glDrawArrays(GL_TRIANGLES, 0, 3 * object.faceCount);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEndList();
    return list;
}

uint32_t compilePerObjectList(const Model3ds& model, const TextureTable* textures, bool (*include)(int index)) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (int i = 0; i < existingObjects(model); ++i) {
        if (include && !include(i))
            continue;
        const MeshObject& object = model.objects[i];
        emitObject(object, model, textures);
        if (!drawable(object))
            continue;
        glEnableClientState(object.textured ? GL_TEXTURE_COORD_ARRAY : GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, object.cornerVertices.get());
        if (object.textured)
            glTexCoordPointer(2, GL_FLOAT, 0, object.cornerTexCoords.get());
        else
            glColorPointer(3, GL_UNSIGNED_BYTE, 0, object.cornerColors.get());
        glNormalPointer(GL_FLOAT, 0, object.cornerNormals.get());
        glDrawArrays(GL_TRIANGLES, 0, 3 * object.faceCount);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(object.textured ? GL_TEXTURE_COORD_ARRAY : GL_COLOR_ARRAY);
    }
    glEndList();
    return list;
}
