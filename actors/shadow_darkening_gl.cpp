// actors/shadow_darkening_gl.cpp -- the darkening pass over the stencil counts of the shadow volumes.
#include <GL/gl.h>

#include "actors/shadow_bounds.h"
#include "actors/shadow_darkening.h"

namespace {

constexpr float shadowAlpha = 0.8f;  // a shadowed pixel keeps 20% of its colour

}  // namespace

void drawShadowDarkening(const ShadowVolumeLimit* limit) {
    // Only where a volume can have left a count.
    ScreenRect touched;
    const bool bounded = limit && limit->touchedRect(touched);
    if (bounded && (touched.width <= 0 || touched.height <= 0))
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (bounded) {
        glScissor(touched.x, touched.y, touched.width, touched.height);
        glEnable(GL_SCISSOR_TEST);
    }
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(0.0f, 0.0f, 0.0f, shadowAlpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // One quad over the whole viewport, at depth 0 in normalized device coordinates.
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
