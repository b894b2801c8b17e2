// screens/text_model_gl.cpp -- the text model's display list and its drawing in front of the viewer.
#include <GL/gl.h>

#include "scenery/display_list.h"
#include "screens/text_model.h"

namespace {

constexpr float eyeDistance = 50.0f;  // texts are placed this far down the viewing axis
constexpr float modelScale = 0.2f;

}  // namespace

TextModel::TextModel(const char* path, double sx, double sy, double sz, double ex, double ey, double ez,
                     int steps) {
    prepare(path, sx, sy, sz, ex, ey, ez, steps);
    compileList();
}

void TextModel::compileList() {
    // A text model has no texture table: its list binds no texture, so textured faces take
    // whatever texture is bound when the list runs.
    displayList = compilePerObjectList(model, nullptr, nullptr);
}

void TextModel::releaseList() {
    if (displayList != 0)
        glDeleteLists(displayList, 1);
    displayList = 0;
}

void TextModel::draw() const {
    // No attributes are saved: the texture enable and colour the list leaves stay in effect.
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -eyeDistance);
    glTranslatef(position.x, position.y, position.z);
    glScalef(modelScale, modelScale, modelScale);
    glCallList(displayList);
    glPopMatrix();
}
