// app/show_gl.cpp -- the show's front door, the parts that draw: start, resize, a frame, a key and
// the benchmark's hand-off.
//
// Main thread, with the window's GL context current.
#include "app/show.h"

#include "app/display.h"
#include "app/gl_setup.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "app/reshape.h"

namespace show {

namespace {

Frame last;
uint64_t drawn = 0;

} // namespace

void start() { initApplication(); }

void resize(int width, int height) { onReshape(width, height); }

void draw() {
    onDisplay();
    if (frameSwapped()) {
        last = frameShown();
        ++drawn;
    }
}

void key(unsigned char key) { onKeyboard(key, 0, 0); }

const Frame &lastFrame() { return last; }

uint64_t framesDrawn() { return drawn; }

void handOffNow() {
    screenState = Drive;
    handOffToDrive();
}

} // namespace show
