// screens/end_screen.cpp -- the end screen's sequence without OpenGL: which text flies, and the exit.
#include "screens/end_screen.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "screens/text_model.h"

namespace {

constexpr uint32_t holdMilliseconds = 5000;  // the last picture stays this long before the program ends

}  // namespace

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
    // and the console buffers while that thread may still be writing a report, so the caller's
    // wait for it comes first; loading is short and has had the whole fly-in and hold to finish.
    if (beforeExit)
        beforeExit();
    std::fflush(stdout);
    std::exit(0);
}
