// actors/actor.h -- one of the two riders: its model, place, tilt and spin, and shadow volumes.
//
// Constructed on the loader thread (no OpenGL); everything else runs on the main thread.
// actor.cpp: construction, update, tilt; shadow_volumes.cpp: neighbours, planes, quads;
// actor_gl.cpp and shadow_volumes_gl.cpp: textures, lists, drawing, stencil passes.
#pragma once
#include <cstdint>

#include "assets/model3ds.h"
#include "assets/texture.h"

class Actor {
public:
    explicit Actor(int typeCode);  // 2: lead (plux.3DS), 1: second (plux_red.3DS)
    virtual ~Actor() = default;

    void update(float x, float y, float z, float newHeading);
    void startTilt(int ticks);

    void loadTextures();                     // GL
    void compileLists();                     // GL
    int draw(float* light, bool castShadows);  // GL; light: 4 floats, world position; 0 always

    void findNeighbours();
    void computeFacePlanes();
    void drawShadowVolumes(const float* light, int part);  // GL
    void emitShadowQuads(MeshObject& object, float lx, float ly, float lz, bool reset);  // GL

    Vec3 position = {0, 0, 0};
    float heading = 0;
    Model3ds model;
    TextureTable textures = {};
    uint32_t bodyList = 0, object3List = 0, object4List = 0;
    int tiltMode = 0;
    int tiltTicks = 80;
    int tiltCounter = 1;
    int spinAngle = 0;
};

// x' = M x for a column-major 4 x 4 float matrix and a four-float point.
void transformPoint(const float matrix[16], const float point[4], float out[4]);
// True when edge a-b and edge c-d join the same two positions (exact float equality).
bool edgesMatch(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
