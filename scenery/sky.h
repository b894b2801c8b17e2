// scenery/sky.h -- the sky dome, models/sky.3ds, per-object form, drawn unlit.
#pragma once
#include "assets/model3ds.h"
#include "assets/texture.h"
#include "assets/three_ds_loader.h"

class Sky {
public:
    Sky();  // loader thread; no OpenGL
    void loadTextures();  // GL, main thread
    void compileList();   // GL, main thread
    // GL. Draws unlit whatever the caller's lighting; saves and restores every attribute group and
    // the modelview matrix, so it leaves the GL state as it found it.
    void draw();

    ThreeDsLoader loader;
    Model3ds model;
    TextureTable textures = {};
    uint32_t displayList = 0;
};
