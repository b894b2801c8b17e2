// assets/model3ds.h -- the in-memory form of every model: materials, mesh objects, faces, Vec3/Vec2.
//
// Plain records filled by the 3DS reader and the normal generation, prepared for drawing by
// buildCornerArrays. Each MeshObject owns its arrays once (unique_ptr) and releases them once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct Vec3 {
    float x, y, z;
};

struct Vec2 {
    float u, v;
};

// Each component is computed with double intermediates and rounded to float when stored.
Vec3 vecDifference(Vec3 a, Vec3 b);  // a - b
Vec3 vecSum(Vec3 a, Vec3 b);         // a + b
Vec3 vecDivide(Vec3 v, float s);     // r = 1 / s (double) first, then v * r
Vec3 vecCross(Vec3 a, Vec3 b);       // a x b
Vec3 vecNormalize(Vec3 v);           // r = 1 / |v| (double) first, then v * r; (0,0,0) gives non-finite

constexpr int nameFieldSize = 255;  // name and textureFile fields, zero terminator included

struct MaterialInfo {
    char name[nameFieldSize] = {};
    char textureFile[nameFieldSize] = {};  // relative to models/; empty: no texture
    unsigned char color[3] = {};           // diffuse red, green, blue
    int textureId = 0;                     // slot in the owner's texture table, set by loadTextures
};

// Face::facing, the shadow classification against the light.
constexpr int facingLit = 0;           // the light is strictly in front of the face's plane
constexpr int facingUnlit = 1;
constexpr int facingUnclassified = 3;  // not classified since the neighbour search or the last pass
// Face::neighbours codes besides a face index.
constexpr int neighbourNotSearched = -1;
constexpr int noNeighbour = -2;  // no other face shares the edge

struct Face {
    int vertexIndex[3] = {0, 0, 0};  // corners 0, 1, 2 into the object's vertices
    int facing = facingUnclassified;  // facingLit, facingUnlit or facingUnclassified
    double plane[4] = {0, 0, 0, 0};  // a, b, c, d with (a, b, c) towards the counter-clockwise side
    // Face across edge k (corners k, k + 1), or neighbourNotSearched, or noNeighbour.
    int neighbours[3] = {neighbourNotSearched, neighbourNotSearched, neighbourNotSearched};
};

struct MeshObject {
    int vertexCount = 0;
    int faceCount = 0;
    int texCoordCount = 0;
    int materialIndex = 0;  // -1: a material group named an unknown material
    bool textured = false;
    char name[nameFieldSize] = {};
    std::unique_ptr<Vec3[]> vertices;   // vertexCount, system axes (y up)
    std::unique_ptr<Vec3[]> normals;    // vertexCount, unit (non-finite for unused vertices)
    std::unique_ptr<Vec2[]> texCoords;  // texCoordCount, indexed by vertex index; null when none
    std::unique_ptr<Face[]> faces;      // faceCount
    std::unique_ptr<Vec3[]> cornerVertices;          // 3 * faceCount
    std::unique_ptr<Vec3[]> cornerNormals;           // 3 * faceCount
    std::unique_ptr<Vec2[]> cornerTexCoords;         // 3 * faceCount
    std::unique_ptr<unsigned char[]> cornerColors;   // 3 * faceCount * 3 bytes, R G B
};

struct Model3ds {
    int objectCount = 0;
    int materialCount = 0;
    std::vector<MaterialInfo> materials;
    std::vector<MeshObject> objects;
};

// The model's invariants, asked in one place. The 3DS reader keeps them for what it reads (it
// drops faces with a corner outside the vertices); models made elsewhere (tests, benchmarks, a
// damaged file's remains) need not, so every consumer asks here instead of trusting them.

// The mesh objects that really exist: objectCount, never below 0 nor beyond the records held.
inline int existingObjects(const Model3ds& model) {
    const int held = static_cast<int>(model.objects.size());
    return model.objectCount < held ? (model.objectCount < 0 ? 0 : model.objectCount) : held;
}
// True when `vertexIndex` names one of the object's vertexCount vertices.
inline bool vertexInRange(const MeshObject& object, int vertexIndex) {
    return vertexIndex >= 0 && vertexIndex < object.vertexCount;
}
// True when all three corners of `face` name vertices of the object.
inline bool faceInRange(const MeshObject& object, const Face& face) {
    return vertexInRange(object, face.vertexIndex[0]) && vertexInRange(object, face.vertexIndex[1]) &&
           vertexInRange(object, face.vertexIndex[2]);
}
