// screens/end_screen.h -- the picture and two flying texts after Escape; ends the program.
//
// Main thread only; the constructor needs the window's GL context.
#pragma once
#include "assets/texture.h"

class TextModel;

class EndScreen {
public:
    // `beforeExit`, when given, runs after the hold and before the process ends: it lets work on
    // other threads that the exit handlers would tear down (the scene loader) finish first.
    explicit EndScreen(void (*waitBeforeExit)() = nullptr);
    ~EndScreen(); // GL: releases the picture and the texts with their display lists
    EndScreen(const EndScreen&) = delete;
    EndScreen& operator=(const EndScreen&) = delete;

    // GL; ends the process (status 0) on the frame after both texts have arrived. Where the
    // process cannot end (a web page) it returns after the hold with holdOver set: that frame has
    // drawn only the picture and must not be shown. Expects the identity view on the modelview
    // matrix; leaves lighting on and texturing and the colour as the last text model left them
    // (see TextModel::draw).
    void runFrame();

    // One frame of the fly-in, no OpenGL: steps the first text still flying and answers true, or
    // answers false when both have arrived.
    bool advanceFlyIn();
    // Holds the last picture for endHoldMilliseconds, runs `beforeExit`, and ends the process with
    // status 0 (platform::exitProcess: it returns only where there is no process to end).
    void finish();

    TextureTable textures = {};
    TextModel* comingSoonText = nullptr;
    TextModel* labelText = nullptr;
    void (*beforeExit)() = nullptr;
    bool holdOver = false;  // the hold after both texts arrived has passed: the show is over
};
