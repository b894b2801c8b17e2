// screens/title_screen.cpp -- the title screen's sequence without OpenGL: fly-in, loader start and poll.
#include "screens/title_screen.h"

#include "assets/show_files.h"
#include "screens/text_model.h"

TitleScreen::~TitleScreen() {
    // The loader writes the scene-object globals; it must not outlive the screen that started it.
    loader.waitForEnd();
    for (TextModel* title : titleModels)
        delete title;
    delete pressStartModel;
    delete loadingModelFirst;
    delete loadingModelSecond;
}

bool TitleScreen::titlesFlying() const {
    for (const TextModel* title : titleModels)
        if (title && title->isAnimating())
            return true;
    return false;
}

TitleOverlay TitleScreen::advanceFrame(ScreenState& state) {
    // One title moves at a time, one sample per displayed frame.
    for (TextModel* title : titleModels) {
        if (title && title->isAnimating()) {
            title->step();
            return TitleOverlay::Flying;
        }
    }

    switch (state) {
    case Title:
        return TitleOverlay::PressStart;
    case LoadRequested:
        // Leaving LoadRequested in the same step starts the thread exactly once.
        loader.start(loader.jobs);
        state = LoadingFirst;
        return TitleOverlay::LoaderStarted;
    case LoadingFirst:
    case LoadingSecond: {
        // ready() never blocks and, once true, makes every write of the loader visible here.
        if (loader.ready()) {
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
