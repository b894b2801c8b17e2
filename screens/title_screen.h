// screens/title_screen.h -- the title and loading screen: picture, fly-in titles, loader start and poll.
//
// Main thread only; the constructor needs the window's GL context. The scene loader is handed in
// (the show's is app/loading.h running the loading jobs of app/load_jobs.h).
#pragma once
#include "assets/texture.h"
#include "platform/loader_thread.h"
#include "screens/screen_state.h"

class TextModel;

// What a title-screen frame shows besides the background and the six titles.
enum class TitleOverlay {
    None,           // not this screen's state (the drive or the end screen)
    Flying,         // a title took a step
    LoaderStarted,  // the frame that starts the loader: no text yet
    PressStart,     // the key-d model
    LoadingFirst,   // the first loading text
    LoadingSecond,  // the second loading text
    Finished,       // loading has ended: background only, the drive follows
};

class TitleScreen {
public:
    // What the screen asks of the scene loader.
    struct Loader {
        void (*start)(platform::LoaderThread::Entry jobs); // starts `jobs`, once
        bool (*ready)();                                   // the jobs have ended; never blocks
        void (*waitForEnd)();                              // blocks until started jobs have ended
        platform::LoaderThread::Entry jobs;                // what the loader runs
    };

    explicit TitleScreen(const Loader& sceneLoader);
    virtual ~TitleScreen();  // lets a loader thread it started end first
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    // One frame; reads and changes `state`. True only on the frame that has
    // seen the loader thread end and set `state` to Drive. GL: expects the identity view on the
    // modelview matrix; leaves lighting on (off on the Finished frame, which draws only the
    // background) and texturing and the colour as the last text model left them.
    bool runFrame(ScreenState& state);

    // The frame's logic without OpenGL (title_screen.cpp): steps the flying title, or starts the
    // loader, polls it without blocking and alternates the loading texts.
    TitleOverlay advanceFrame(ScreenState& state);
    // True while a title has steps left to fly.
    bool titlesFlying() const;

    int loadingFrameCounter = 0;
    TitleOverlay shown = TitleOverlay::None;  // what the last runFrame drew besides the titles
    TextureTable textures = {};
    TextModel* titleModels[6] = {};
    TextModel* pressStartModel = nullptr;
    TextModel* loadingModelFirst = nullptr;
    TextModel* loadingModelSecond = nullptr;
    // The scene loader; tests put a slower or faster job in loader.jobs.
    Loader loader;
};
