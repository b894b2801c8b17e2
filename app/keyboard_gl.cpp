// app/keyboard_gl.cpp -- a key press: the key table with its GL effects.
//
// Main thread only.
#include <GL/gl.h>

#include "app/gl_setup.h"
#include "app/keyboard.h"
#include "app/variant.h"

namespace {

void setFaceCulling(bool on) {
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

const KeyActions glActions = {leaveDrive, setFaceCulling, variant::onKeyL};

} // namespace

void pressKey(unsigned char key) { handleKey(key, glActions); }
