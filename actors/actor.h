// actors/actor.h -- one of the two riders: its model, place, tilt and spin, and shadow volumes.
//
// Constructed on the loader thread (no OpenGL); everything else runs on the main thread.
// actor.cpp: construction, update, tilt; shadow_volumes.cpp: neighbours, planes, quads;
// actor_gl.cpp and shadow_volumes_gl.cpp: textures, lists, drawing, stencil passes.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/model3ds.h"
#include "assets/texture.h"

// One extruded silhouette edge, in triangle-strip order A, A', B, B' (far points 51 times as far
// from the light as their edge ends).
struct ShadowQuad {
    Vec3 a, aFar, b, bFar;
};

// The tilt of Actor::update: counting up to tiltTicks, then back down to 0.
enum TiltMode : int {
    NotTilting = 0,
    TiltRising = 1,
    TiltFalling = 2,
};

// Parts of the shadow draw (partIncludes): each spinning object alone, then the rigid body.
constexpr int shadowPartObjectA = 0;  // mesh object 3
constexpr int shadowPartObjectB = 1;  // mesh object 4
constexpr int shadowPartBody = 2;     // every other mesh object

struct ShadowVolumeLimit;

class Actor {
public:
    explicit Actor(int typeCode);  // 2: lead (plux.3DS), 1: second (plux_red.3DS)
    // An actor over a model that is already read (tests, benchmarks): the same preparation as
    // the type-code constructor after its read (neighbours, corner arrays, planes).
    explicit Actor(Model3ds&& readyModel);
    virtual ~Actor() = default;

    void update(float x, float y, float z, float newHeading);
    void startTilt(int ticks);
    bool tilting() const { return tiltMode != NotTilting; }
    // tiltCounter * 80 / tiltTicks degrees; drawn only while tilting().
    double tiltAngle() const;

    void loadTextures();                     // GL
    void compileLists();                     // GL
    // GL; light: 4 floats, world position (light[3] is set to 1); 0 always. Draws on the
    // caller's modelview matrix with the caller's lighting; with castShadows, counts the shadow
    // volumes into the stencil buffer (depth pass). Saves and restores every attribute group and
    // the modelview matrix: only the stencil buffer and the picture change. `limit`, when given,
    // is the frame's cut of the volumes (limitShadowVolumesToFloor), extended by this draw;
    // without it the volumes run their whole length.
    int draw(float* light, bool castShadows, ShadowVolumeLimit* limit = nullptr);

    void findNeighbours();
    void computeFacePlanes();
    void drawShadowVolumes(const float* light, int part, ShadowVolumeLimit* limit);  // GL
    void emitShadowQuads(MeshObject& object, float lx, float ly, float lz, bool reset,
                         ShadowVolumeLimit* limit);  // GL

    Vec3 position = {0, 0, 0};
    float heading = 0;
    Model3ds model;
    TextureTable textures = {};
    uint32_t bodyList = 0, object3List = 0, object4List = 0;
    TiltMode tiltMode = NotTilting;
    int tiltTicks = 80;
    int tiltCounter = 1;
    int spinAngle = 0;

private:
    void prepareModel();
    void shadowStep(float* light, int part, const Vec3* pivot, ShadowVolumeLimit* limit);  // GL
    std::vector<ShadowQuad> shadowQuads;  // scratch of emitShadowQuads, kept to spare a per-frame allocation
    std::vector<Vec3> shadowTriangles;    // the same quads as the triangles it draws
};

// The spinning parts: mesh objects 3 and 4; every other mesh object is the rigid body.
constexpr int spinningObjectA = 3;
constexpr int spinningObjectB = 4;
constexpr int actorObjectsNeeded = 5;
// Model units: objects 3 and 4 turn about x through these points; the model is drawn at this scale.
constexpr Vec3 pivotOfObjectA = {0.0f, 49.92f, -236.217f};
constexpr Vec3 pivotOfObjectB = {0.0f, 51.0f, 0.0f};
constexpr float actorModelScale = 0.03f;

// Shadow part of the draw: shadowPartObjectA is mesh object 3, shadowPartObjectB mesh object 4,
// shadowPartBody every other object; any other part holds no object.
bool partIncludes(int part, int objectIndex);

// x' = M x for a column-major 4 x 4 float matrix and a four-float point.
void transformPoint(const float matrix[16], const float point[4], float out[4]);
// True when edge a-b and edge c-d join the same two positions (exact float equality).
bool edgesMatch(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

// The pure steps of the shadow volumes, per mesh object. A corner whose vertex index lies
// outside the object's vertices has no position: its edges match nothing, its face has a zero
// plane (always unlit) and never yields a quad.

// Face::neighbours of every face, and Face::facing = facingUnclassified; the same links as scanning every face for
// every edge (the first match in face and edge order wins, later searches overwrite earlier
// links), found through a hash of edge end positions in about linear time.
void linkNeighbours(MeshObject& object);
// Face::plane of every face: (a, b, c) = (P2 - P1) x (P3 - P1), d = -(a, b, c) . P1, in doubles.
void computePlanes(MeshObject& object);
// Face::facing = facingLit when the light is strictly in front of the face's plane, else facingUnlit.
void classifyFace(Face& face, float lx, float ly, float lz);
// One pass of the silhouette: classifies the faces against the light and appends one quad per
// edge of a lit face that has no neighbour or an unlit one. With reset, leaves every face that
// the pass touched (all of them) at facingUnclassified.
void collectShadowQuads(MeshObject& object, float lx, float ly, float lz, bool reset,
                        std::vector<ShadowQuad>& quads);
