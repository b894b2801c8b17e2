// scenery/terrain.h -- the ground of the drive, models/terrain.3DS, shared-array form.
#pragma once
#include "assets/model3ds.h"
#include "assets/texture.h"
#include "assets/three_ds_loader.h"
#include "scenery/ground_sheet.h"

class Terrain {
public:
    Terrain();  // loader thread; no OpenGL
    virtual ~Terrain() = default;
    void loadTextures();  // GL, main thread
    void compileList();   // GL, main thread
    // GL; 0 on success. Draws lit as the caller has set it up; saves and restores every attribute
    // group and the modelview matrix, so it leaves the GL state as it found it.
    int draw();

    // The lowest point of what the terrain draws, in world units (y up); set by the constructor.
    // False when it draws nothing.
    bool hasFloor = false;
    float floorHeight = 0;
    // The up-facing ground that hides what lies below floorHeight from an eye above it; made by
    // buildGround(), empty before and when the terrain has none.
    GroundSheet ground;
    // Makes `ground` once (no OpenGL). The hand-off calls it on the main thread, not the loader:
    // only the drive's shadow cut reads it, and the loading stays as short as it was.
    void buildGround();

    ThreeDsLoader loader;
    Model3ds model;
    TextureTable textures = {};
    uint32_t displayList = 0;
};
