// actors/shadow_volumes_gl.cpp -- counts a part's shadow volumes into the stencil buffer.
//
// Main thread only: issues OpenGL calls. Depth-pass counting: the sides that face the viewer add
// one where they pass the depth test, the sides that face away take one off, so a visible point
// inside a volume ends non-zero. No caps are drawn.
#include <GL/gl.h>

#include "actors/actor.h"
#include "actors/shadow_bounds.h"

namespace {

constexpr GLint stencilReference = 1;
constexpr GLuint stencilMask = 0xFFFFFFFF;
// Pixels around the bounds: a fragment is made where its centre lies inside a triangle.
constexpr int boundsPadding = 2;

// Scissors the coming volume to where its parts above the floor can land, if the ground hides
// the rest of it; otherwise leaves it whole.
void scissorToFloor(const std::vector<ShadowQuad>& quads, ShadowVolumeLimit& limit) {
    VolumeView view;
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    for (int i = 0; i < 4; ++i)
        view.floorPlane[i] = limit.floorInEye[i];
    ScreenRect rect;
    double reach = 0;
    if (!volumeBounds(quads, view, limit.cut, boundsPadding, rect, reach) || !cutIsExact(limit.cut, reach)) {
        limit.bounded = false;
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    limit.touched = unite(limit.touched, rect);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
}

}  // namespace

ShadowVolumeLimit limitShadowVolumesToFloor(const GroundSheet& ground) {
    double viewMatrix[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, viewMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    ShadowVolumeLimit limit;
    limit.cut = planFloorCut(ground, viewMatrix, projection);
    worldFloorInEye(viewMatrix, limit.cut.floorY - shadowFloorMargin, limit.floorInEye);
    limit.limited = limit.cut.allowed();
    return limit;
}

void Actor::drawShadowVolumes(const float* light, int part, ShadowVolumeLimit* limit) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    const int count = existingObjects(model);
    for (int i = 0; i < count; ++i) {
        if (!partIncludes(part, i))
            continue;
        MeshObject& object = model.objects[i];
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glStencilFunc(GL_ALWAYS, stencilReference, stencilMask);

        glFrontFace(GL_CCW);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        emitShadowQuads(object, light[0], light[1], light[2], false, limit);

        glFrontFace(GL_CW);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        emitShadowQuads(object, light[0], light[1], light[2], true, limit);
    }
    glPopAttrib();
}

void Actor::emitShadowQuads(MeshObject& object, float lx, float ly, float lz, bool reset,
                            ShadowVolumeLimit* limit) {
    shadowQuads.clear();
    collectShadowQuads(object, lx, ly, lz, reset, shadowQuads);
    // The second pass draws the same quads in the scissor the first set.
    if (limit && limit->limited && !reset)
        scissorToFloor(shadowQuads, *limit);
    // One draw for the pass: each quad as the two triangles that a strip of a, aFar, b, bFar makes,
    // in the same order and winding. A glBegin/glEnd per quad cost the renderer its set-up once a
    // quad, on the main thread, while its rasteriser threads waited.
    shadowTriangles.clear();
    shadowTriangles.reserve(shadowQuads.size() * 6);
    for (const ShadowQuad& quad : shadowQuads) {
        shadowTriangles.push_back(quad.a);
        shadowTriangles.push_back(quad.aFar);
        shadowTriangles.push_back(quad.b);
        shadowTriangles.push_back(quad.b);
        shadowTriangles.push_back(quad.aFar);
        shadowTriangles.push_back(quad.bFar);
    }
    if (shadowTriangles.empty())
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vec3), shadowTriangles.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowTriangles.size()));
    glPopClientAttrib();
}
