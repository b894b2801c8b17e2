// screens/end_screen.h -- the picture and two flying texts after Escape; ends the program.
//
// Main thread only; the constructor needs the window's GL context.
#pragma once
#include "assets/texture.h"

class TextModel;

class EndScreen {
public:
    EndScreen();
    virtual ~EndScreen();
    EndScreen(const EndScreen&) = delete;
    EndScreen& operator=(const EndScreen&) = delete;

    void runFrame();

    TextureTable textures = {};
    TextModel* comingSoonText = nullptr;
    TextModel* labelText = nullptr;
};
