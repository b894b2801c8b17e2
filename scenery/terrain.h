// scenery/terrain.h -- the ground of the drive, models/terrain.3DS, shared-array form.
#pragma once
#include "assets/model3ds.h"
#include "assets/texture.h"
#include "assets/three_ds_loader.h"

class Terrain {
public:
    Terrain();  // loader thread; no OpenGL
    virtual ~Terrain() = default;
    void loadTextures();  // GL, main thread
    void compileList();   // GL, main thread
    int draw();           // GL; 0 on success

    ThreeDsLoader loader;
    Model3ds model;
    TextureTable textures = {};
    uint32_t displayList = 0;
};
