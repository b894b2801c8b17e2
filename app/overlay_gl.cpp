// app/overlay_gl.cpp -- bitmap text at a raster position and the frames-per-second counter.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include "app/app.h"
#include "app/globals.h"
#include "app/overlay.h"

namespace {

constexpr int counterX = 40, counterY = 40, counterZ = -50;  // upper right at depth -50 in the identity view

}  // namespace

void drawBitmapText(int x, int y, int z, const char* text) {
    // The raster position takes the current colour; the caller sets it and switches lighting off.
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (!text)
        return;
    for (const char* c = text; *c != '\0'; ++c)
        // Widened as unsigned: a byte above 127 must not turn into a negative glyph index.
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(*c));
}

void drawFramesPerSecond() {
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    char text[framesPerSecondTextSize];
    framesPerSecondText(framesPerSecond, text);
    drawBitmapText(counterX, counterY, counterZ, text);
    glEnable(GL_LIGHTING);
}
