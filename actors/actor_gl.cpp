// actors/actor_gl.cpp -- a rider's textures, display lists and draw with placement, tilt and spin.
//
// Main thread only: issues OpenGL calls.
#include <GL/gl.h>

#include "actors/actor.h"
#include "scenery/display_list.h"

namespace {

constexpr float modelScale = actorModelScale;
// 33.333332: the float nearest 1 / 0.03, the scale that undoes modelScale for the light.
constexpr float inverseModelScale = 33.333332f;

bool isBodyObject(int index) { return partIncludes(shadowPartBody, index); }
bool isObjectA(int index) { return partIncludes(shadowPartObjectA, index); }
bool isObjectB(int index) { return partIncludes(shadowPartObjectB, index); }

GLuint compileEmptyList() {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    return list;
}

}  // namespace

void Actor::loadTextures() { ::loadTextures(model, textures); }

void Actor::compileLists() {
    // A model that lacks the spinning parts (bad type code, unreadable file) gets empty lists for
    // them, so the draw stays the same and never reaches for an object that is not there.
    const int count = existingObjects(model);
    bodyList = compilePerObjectList(model, &textures, isBodyObject);
    object3List =
        count > spinningObjectA ? compilePerObjectList(model, &textures, isObjectA) : compileEmptyList();
    object4List =
        count > spinningObjectB ? compilePerObjectList(model, &textures, isObjectB) : compileEmptyList();
}

int Actor::draw(float* light, bool castShadows, ShadowVolumeLimit* limit) {
    // Shadows need a light to be cast from; without one the actor is drawn unshadowed.
    castShadows = castShadows && light;
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glTranslatef(position.x, position.y, position.z);
    glScalef(modelScale, modelScale, modelScale);
    glRotatef(heading, 0, 1, 0);
    if (tilting())
        glRotatef(static_cast<float>(tiltAngle()), 1, 0, 0);
    glCallList(bodyList);

    // The spinning objects, each turned about its own pivot; shadowPartObjectA and B in this order.
    const Vec3 pivots[2] = {pivotOfObjectA, pivotOfObjectB};
    const GLuint lists[2] = {object3List, object4List};
    for (int part = shadowPartObjectA; part <= shadowPartObjectB; ++part) {
        const Vec3& q = pivots[part];
        glPushMatrix();
        glTranslatef(q.x, q.y, q.z);
        glRotatef(static_cast<float>(spinAngle), 1, 0, 0);
        glTranslatef(-q.x, -q.y, -q.z);
        glCallList(lists[part]);
        if (castShadows)
            shadowStep(light, part, &q, limit);
        glPopMatrix();
    }
    if (castShadows)
        shadowStep(light, shadowPartBody, nullptr, limit);

    glPopMatrix();
    glPopAttrib();
    return 0;
}

// The light in the part's own model coordinates: the inverse of the part's model transform is
// built on the matrix stack, read back and applied to the world light.
void Actor::shadowStep(float* light, int part, const Vec3* pivot, ShadowVolumeLimit* limit) {
    light[3] = 1;
    glPushMatrix();
    glLoadIdentity();
    if (pivot) {
        glTranslatef(pivot->x, pivot->y, pivot->z);
        glRotatef(static_cast<float>(-spinAngle), 1, 0, 0);
        glTranslatef(-pivot->x, -pivot->y, -pivot->z);
    }
    if (tilting())
        glRotatef(static_cast<float>(-tiltAngle()), 1, 0, 0);
    glRotatef(-heading, 0, 1, 0);
    glScalef(inverseModelScale, inverseModelScale, inverseModelScale);
    glTranslatef(-position.x, -position.y, -position.z);
    float matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    float local[4];
    transformPoint(matrix, light, local);
    glPopMatrix();
    drawShadowVolumes(local, part, limit);
}
