// app/title_screen.cpp -- the title screen's sequence without OpenGL: fly-in, loader start and poll.
#include "app/title_screen.h"

#include <cstdlib>

#include "app/globals.h"
#include "log/message_log.h"
#include "platform/clock.h"
#include "screens/text_model.h"

namespace {

constexpr int loadingTextFrames = 15;      // each loading text stays this many frames
constexpr uint32_t loaderWaitPollMs = 2;  // waitForLoader's polling interval

// The screen whose loader thread is running or has run; main thread only.
TitleScreen* loaderOwner = nullptr;

// Every way out of the process (the end screen, a closed window, an unreadable picture) runs the
// exit handlers, and they destroy the message log, the music player and the console buffers that
// the loader thread may still be using. Registered after those objects were made, this handler
// runs before them and lets the loader finish first; loading is short.
void waitForLoaderAtExit() {
    if (loaderOwner)
        loaderOwner->waitForLoader();
}

}  // namespace

TitleScreen::~TitleScreen() {
    // The loader writes the scene-object globals; it must not outlive the screen that started it.
    waitForLoader();
    if (loaderOwner == this)
        loaderOwner = nullptr;
    for (TextModel* title : titleModels)
        delete title;
    delete pressStartModel;
    delete loadingModelFirst;
    delete loadingModelSecond;
}

TitleOverlay TitleScreen::advanceFrame(ScreenState& state) {
    // One title moves at a time, one sample per displayed frame.
    for (TextModel* title : titleModels) {
        if (title && title->isAnimating()) {
            title->step();
            return TitleOverlay::None;
        }
    }

    switch (state) {
    case Title:
        return TitleOverlay::PressStart;
    case LoadRequested:
        // Leaving LoadRequested in the same step starts the thread exactly once.
        if (loaderThread.start(loaderEntry)) {
            loaderOwner = this;
            static const bool exitWaitRegistered = std::atexit(waitForLoaderAtExit) == 0;
            (void)exitWaitRegistered;
        } else {
            // Without a thread the show still starts: load here, the screen stands still meanwhile.
            reportError("TitleScreen", "cannot start the loader thread; loading on the main thread");
            loaderEntry();
            loadedOnMainThread = true;
        }
        state = LoadingFirst;
        return TitleOverlay::None;
    case LoadingFirst:
    case LoadingSecond: {
        // hasEnded() never blocks and, once true, makes every write of the loader visible here.
        if (loadedOnMainThread || loaderThread.hasEnded()) {
            state = Drive;
            return TitleOverlay::Finished;
        }
        const bool first = state == LoadingFirst;
        if (++loadingFrameCounter == loadingTextFrames) {
            loadingFrameCounter = 0;
            state = first ? LoadingSecond : LoadingFirst;
        }
        return first ? TitleOverlay::LoadingFirst : TitleOverlay::LoadingSecond;
    }
    default:
        // Drive and End are not drawn by this screen.
        return TitleOverlay::None;
    }
}

void TitleScreen::waitForLoader() {
    if (!loaderThread.started())
        return;
    while (!loaderThread.hasEnded())
        platform::sleepMilliseconds(loaderWaitPollMs);
}
