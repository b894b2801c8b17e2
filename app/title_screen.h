// app/title_screen.h -- the title and loading screen: picture, fly-in titles, loader thread.
//
// Main thread only; the constructor needs the window's GL context.
#pragma once
#include <memory>

#include "assets/texture.h"
#include "platform/loader_thread.h"

class TextModel;

class TitleScreen {
public:
    TitleScreen();
    virtual ~TitleScreen();
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    // One frame; reads and changes `state` (a ScreenState). True only on the frame that has
    // seen the loader thread end and set `state` to Drive.
    bool runFrame(int& state);

    int loadingFrameCounter = 0;
    TextureTable textures = {};
    TextModel* titleModels[6] = {};
    TextModel* pressStartModel = nullptr;
    TextModel* loadingModelFirst = nullptr;
    TextModel* loadingModelSecond = nullptr;
    platform::LoaderThread loaderThread;
};
