// screens/end_screen.cpp -- the end screen's sequence without OpenGL: which text flies, and the exit.
#include "screens/end_screen.h"

#include <cstdio>

#include "assets/show_files.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "screens/text_model.h"

bool EndScreen::advanceFlyIn() {
    if (comingSoonText && comingSoonText->isAnimating()) {
        comingSoonText->step();
        return true;
    }
    if (labelText && labelText->isAnimating()) {
        labelText->step();
        return true;
    }
    return false;
}

void EndScreen::finish() {
    platform::sleepMilliseconds(endHoldMilliseconds);
    holdOver = true;
    // Escape during loading leaves the loader thread running. exit() destroys the message log
    // and the console buffers while that thread may still be writing a report, so the caller's
    // wait for it comes first; loading is short and has had the whole fly-in and hold to finish.
    if (beforeExit)
        beforeExit();
    std::fflush(stdout);
    platform::exitProcess(0);
}
