// screens/end_screen_gl.cpp -- the end screen's picture, its two texts and its frame.
#include <GL/gl.h>

#include <string>

#include "screens/end_screen.h"
#include "screens/text_model.h"

namespace {

constexpr int pictureSlot = 1;
constexpr float pictureHalfSide = 100.0f;  // at depth -100 with a 90-degree view this fills the window
constexpr float pictureDepth = -100.0f;

TextModel* makeText(const char* file, double sx, double sy, double ex, double ey, int steps) {
    const std::string path = std::string("models/") + file;
    return new TextModel(path.c_str(), sx, sy, 0.0, ex, ey, 0.0, steps);
}

}  // namespace

EndScreen::EndScreen() {
    // An unreadable picture ends the process inside loadTexture.
    loadTexture(textures, "screenshot.bmp", pictureSlot);
    comingSoonText = makeText("schrift/comingsoon.3DS", -100, 10, -35, 10, 50);
    labelText = makeText("schrift/ss04.3DS", 50, -12, -15, -12, 70);
}

void EndScreen::runFrame() {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures[pictureSlot]);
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

    // Both texts are in: the frame swapped last (both at rest) stays on screen while we wait.
    if (!advanceFlyIn())
        finish();

    glEnable(GL_LIGHTING);
    if (comingSoonText)
        comingSoonText->draw();
    if (labelText)
        labelText->draw();
}
