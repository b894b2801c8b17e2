// screens/end_screen_gl.cpp -- the end screen's picture, its two texts and its frame.
#include <GL/gl.h>

#include <string>

#include "assets/show_files.h"
#include "screens/background.h"
#include "screens/end_screen.h"
#include "screens/text_model.h"

namespace {

TextModel* makeText(const char* file, double sx, double sy, double ex, double ey, int steps) {
    const std::string path = modelPath(file);
    return new TextModel(path.c_str(), sx, sy, 0.0, ex, ey, 0.0, steps);
}

}  // namespace

EndScreen::EndScreen(void (*waitBeforeExit)()) : beforeExit(waitBeforeExit) {
    // An unreadable picture ends the process inside loadTexture.
    loadTexture(textures, screenPictureFile, backgroundPictureSlot);
    comingSoonText = makeText(comingSoonTextFile, -100, 10, -35, 10, endFlightFrames[0]);
    labelText = makeText(endLabelTextFile, 50, -12, -15, -12, endFlightFrames[1]);
}

// Each further Escape replaces the end screen: its picture and its texts' display lists go with it,
// or every Escape would keep about 2.5 MB more until the program ends.
EndScreen::~EndScreen() {
    for (TextModel* text : {comingSoonText, labelText}) {
        if (text)
            text->releaseList();
        delete text;
    }
    const GLuint picture = textures[backgroundPictureSlot];
    if (picture != 0)
        glDeleteTextures(1, &picture);
}

void EndScreen::runFrame() {
    drawBackgroundPicture(textures[backgroundPictureSlot]);

    // Both texts are in: the frame swapped last (both at rest) stays on screen while we wait.
    if (!advanceFlyIn()) {
        finish();
        return;
    }

    glEnable(GL_LIGHTING);
    if (comingSoonText)
        comingSoonText->draw();
    if (labelText)
        labelText->draw();
}
