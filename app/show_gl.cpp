// app/show_gl.cpp -- the show's front door, the parts that draw: the set-up, resize, a frame, a key
// and the benchmark's hand-off.
//
// Main thread, with the window's GL context current.
#include "app/show.h"

#include "app/display.h"
#include "app/gl_setup.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "app/load_jobs.h"
#include "app/music_start.h"
#include "app/reshape.h"
#include "platform/data_dir.h"
#include "screens/title_screen.h"

namespace show {

namespace {

Frame last;
uint64_t drawn = 0;
bool prepared = false;

// The show's set-up, once, after the window exists: the data directory, the music, the title
// light, the title screen with the scene loader, the title GL state.
void initApplication() {
    // Before the first asset: the working directory's pack, or else the installed one.
    platform::chooseDataDirectory();
    startMusic();
    setScreenLight();
    titleScreen = new TitleScreen(sceneLoader());
    setScreenGlState();
}

} // namespace

void prepare() {
    platform::chooseDataDirectory();
    setScreenLight();
    // Again after the show's files changed (a maker's folder in the pack's place): the title screen
    // of the files that will play.
    delete titleScreen;
    titleScreen = new TitleScreen(sceneLoader());
    setScreenGlState();
    prepared = true;
}

void start() {
    if (prepared)
        startMusic();
    else
        initApplication();
}

void resize(int width, int height) { applyWindowSize(width, height); }

void draw() {
    Frame frame;
    if (drawFrame(stage(), frame)) {
        last = frame;
        ++drawn;
    }
}

void key(unsigned char key) { pressKey(key); }

const Frame &lastFrame() { return last; }

uint64_t framesDrawn() { return drawn; }

void handOffNow() {
    screenState = Drive;
    handOffToDrive();
}

} // namespace show
