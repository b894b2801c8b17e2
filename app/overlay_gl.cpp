// app/overlay_gl.cpp -- bitmap text at a raster position and the frames-per-second counter.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include "app/globals.h"
#include "app/overlay.h"

namespace {

constexpr int counterX = 40, counterY = 40, counterZ = -50;  // upper right at depth -50 in the identity view

}  // namespace

void drawBitmapText(int x, int y, int z, const char* text) {
    // Bitmaps are textured like any fragment: in the drive, where texturing stays on, the text
    // would take the colour of whatever texel the last texture coordinate points at (black, as
    // often as not) instead of the caller's colour. So texturing is off while the text is drawn.
    const bool textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    if (textured)
        glDisable(GL_TEXTURE_2D);
    // The raster position takes the current colour; the caller sets it and switches lighting off.
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (text) {
        for (const char* c = text; *c != '\0'; ++c)
            // Widened as unsigned: a byte above 127 must not turn into a negative glyph index.
            glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(*c));
    }
    if (textured)
        glEnable(GL_TEXTURE_2D);
}

void drawFramesPerSecond() {
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    char text[framesPerSecondTextSize];
    framesPerSecondText(framesPerSecond, text);
    drawBitmapText(counterX, counterY, counterZ, text);
    glEnable(GL_LIGHTING);
}
