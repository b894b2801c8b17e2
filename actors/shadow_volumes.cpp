// actors/shadow_volumes.cpp -- face neighbours, face planes and the silhouette quads; no OpenGL.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "actors/actor.h"
#include "assets/position_hash.h"

namespace {

using positionhash::hashEdge;
using positionhash::samePosition;

constexpr float extrusionFactor = 50.0f;

bool hasCorners(const MeshObject& object) {
    return object.faceCount > 0 && object.faces && object.vertices && object.vertexCount > 0;
}

bool isNan(Vec3 v) { return v.x != v.x || v.y != v.y || v.z != v.z; }

// The two end positions of edge k of a face, or false when a corner has no position or a
// coordinate is NaN (such an edge equals no other edge).
bool edgeEnds(const MeshObject& object, const Face& face, int k, Vec3& a, Vec3& b) {
    const int from = face.vertexIndex[k];
    const int to = face.vertexIndex[(k + 1) % 3];
    if (!vertexInRange(object, from) || !vertexInRange(object, to))
        return false;
    a = object.vertices[from];
    b = object.vertices[to];
    return !isNan(a) && !isNan(b);
}

// A mesh without positions: no edge matches, as the search would find.
void linkNothing(MeshObject& object) {
    if (object.faceCount <= 0 || !object.faces)
        return;
    for (int i = 0; i < object.faceCount; ++i) {
        object.faces[i].facing = facingUnclassified;
        for (int& neighbour : object.faces[i].neighbours)
            neighbour = noNeighbour;
    }
}

Vec3 extrude(Vec3 v, float lx, float ly, float lz) {
    const float ox = (v.x - lx) * extrusionFactor;
    const float oy = (v.y - ly) * extrusionFactor;
    const float oz = (v.z - lz) * extrusionFactor;
    return {v.x + ox, v.y + oy, v.z + oz};
}

}  // namespace

bool edgesMatch(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    return (samePosition(a, c) && samePosition(b, d)) || (samePosition(a, d) && samePosition(b, c));
}

void linkNeighbours(MeshObject& object) {
    if (object.faceCount <= 0 || !object.faces || !object.vertices) {
        linkNothing(object);
        return;
    }
    const int faceCount = object.faceCount;
    const int edgeCount = faceCount * 3;

    // The search over all faces meets the edges of one key (the same two positions) in scan
    // order, face by face, and stops at the first one on another face. That is the key's first
    // edge, or, when the first edge lies on the searching face itself, the first edge on any other
    // face; so these two are all a key needs to remember. The key's positions are read back from
    // its first edge. Scratch memory is kept small: on the loader thread it is touched only once.
    struct Group {
        int first;           // edge index 3 * face + k
        int firstOtherFace;  // -1: every edge of the key lies on the face of `first`
    };
    std::vector<Group> groups;
    groups.reserve(edgeCount);
    std::vector<int> groupOf(edgeCount, -1);
    size_t capacity = 16;
    while (capacity < static_cast<size_t>(edgeCount) * 2)
        capacity *= 2;
    std::vector<int> slots(capacity, -1);  // group index, -1 free
    for (int e = 0; e < edgeCount; ++e) {
        Vec3 a, b;
        if (!edgeEnds(object, object.faces[e / 3], e % 3, a, b))
            continue;
        size_t slot = hashEdge(a, b) & (capacity - 1);
        for (;; slot = (slot + 1) & (capacity - 1)) {
            if (slots[slot] < 0) {
                slots[slot] = static_cast<int>(groups.size());
                groups.push_back({e, -1});
                break;
            }
            Group& group = groups[slots[slot]];
            Vec3 c, d;
            edgeEnds(object, object.faces[group.first / 3], group.first % 3, c, d);
            if (edgesMatch(a, b, c, d)) {
                if (group.firstOtherFace < 0 && e / 3 != group.first / 3)
                    group.firstOtherFace = e;
                break;
            }
        }
        groupOf[e] = slots[slot];
    }

    // The same writes, in the same order, as the search over all faces.
    for (int i = 0; i < faceCount; ++i) {
        Face& face = object.faces[i];
        face.facing = facingUnclassified;
        for (int k = 0; k < 3; ++k) {
            const int group = groupOf[i * 3 + k];
            int match = -1;
            if (group >= 0)
                match = groups[group].first / 3 != i ? groups[group].first : groups[group].firstOtherFace;
            if (match < 0) {
                face.neighbours[k] = noNeighbour;
                continue;
            }
            face.neighbours[k] = match / 3;
            object.faces[match / 3].neighbours[match % 3] = i;
        }
    }
}

void computePlanes(MeshObject& object) {
    if (object.faceCount <= 0 || !object.faces)
        return;
    for (int i = 0; i < object.faceCount; ++i) {
        Face& face = object.faces[i];
        if (!object.vertices || !faceInRange(object, face)) {
            std::fill(face.plane, face.plane + 4, 0.0);
            continue;
        }
        const Vec3 p1 = object.vertices[face.vertexIndex[0]];
        const Vec3 p2 = object.vertices[face.vertexIndex[1]];
        const Vec3 p3 = object.vertices[face.vertexIndex[2]];
        const double x1 = p1.x, y1 = p1.y, z1 = p1.z;
        const double x2 = p2.x, y2 = p2.y, z2 = p2.z;
        const double x3 = p3.x, y3 = p3.y, z3 = p3.z;
        face.plane[0] = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
        face.plane[1] = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
        face.plane[2] = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
        face.plane[3] = -(x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1));
    }
}

void classifyFace(Face& face, float lx, float ly, float lz) {
    const double side = face.plane[0] * lx + face.plane[1] * ly + face.plane[2] * lz + face.plane[3];
    face.facing = side > 0 ? facingLit : facingUnlit;
}

void collectShadowQuads(MeshObject& object, float lx, float ly, float lz, bool reset,
                        std::vector<ShadowQuad>& quads) {
    if (object.faceCount <= 0 || !object.faces)
        return;
    const int faceCount = object.faceCount;
    for (int f = 0; f < faceCount; ++f) {
        Face& face = object.faces[f];
        classifyFace(face, lx, ly, lz);
        if (face.facing == facingLit) {
            for (int k = 0; k < 3; ++k) {
                const int n = face.neighbours[k];
                // neighbourNotSearched, noNeighbour and anything outside the object: no face there.
                Face* neighbour = n >= 0 && n < faceCount ? &object.faces[n] : nullptr;
                if (neighbour && neighbour->facing == facingUnclassified)
                    classifyFace(*neighbour, lx, ly, lz);
                Vec3 a, b;
                if ((!neighbour || neighbour->facing == facingUnlit) && hasCorners(object) &&
                    vertexInRange(object, face.vertexIndex[k]) &&
                    vertexInRange(object, face.vertexIndex[(k + 1) % 3])) {
                    a = object.vertices[face.vertexIndex[k]];
                    b = object.vertices[face.vertexIndex[(k + 1) % 3]];
                    quads.push_back({a, extrude(a, lx, ly, lz), b, extrude(b, lx, ly, lz)});
                }
                if (reset && neighbour)
                    neighbour->facing = facingUnclassified;
            }
        }
        if (reset)
            face.facing = facingUnclassified;
    }
}

void Actor::findNeighbours() {
    const int count = existingObjects(model);
    for (int i = 0; i < count; ++i)
        linkNeighbours(model.objects[i]);
}

void Actor::computeFacePlanes() {
    const int count = existingObjects(model);
    for (int i = 0; i < count; ++i)
        computePlanes(model.objects[i]);
}
