// screens/end_screen.cpp -- the end screen's sequence without OpenGL: which text flies, and the exit.
#include "screens/end_screen.h"

#include <cstdio>
#include <cstdlib>

#include "app/globals.h"
#include "app/title_screen.h"
#include "platform/clock.h"
#include "screens/text_model.h"

namespace {

constexpr uint32_t holdMilliseconds = 5000;  // the last picture stays this long before the program ends

}  // namespace

EndScreen::~EndScreen() {
    delete comingSoonText;
    delete labelText;
}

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
    platform::sleepMilliseconds(holdMilliseconds);
    // Escape during loading leaves the loader thread running. exit() destroys the message log
    // and the console buffers while that thread may still be writing a report, so wait for it
    // first; loading is short and has had the whole fly-in and hold to finish. The wait also
    // joins the thread, so no joinable std::thread is left behind. (The title screen's exit
    // handler does the same for the other ways out; waiting here says so where it matters most.)
    if (titleScreen)
        titleScreen->waitForLoader();
    std::fflush(stdout);
    std::exit(0);
}
