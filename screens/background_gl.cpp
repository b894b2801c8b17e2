// screens/background_gl.cpp -- the full-window picture behind the title and end screens.
#include "screens/background.h"

#include <GL/gl.h>

namespace {

constexpr float pictureHalfSide = 100.0f;  // at depth -100 with a 90-degree view this fills the window
constexpr float pictureDepth = -100.0f;

}  // namespace

void drawBackgroundPicture(uint32_t texture) {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-pictureHalfSide, -pictureHalfSide, pictureDepth);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-pictureHalfSide, pictureHalfSide, pictureDepth);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(pictureHalfSide, pictureHalfSide, pictureDepth);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(pictureHalfSide, -pictureHalfSide, pictureDepth);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
