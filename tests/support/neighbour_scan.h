// tests/support/neighbour_scan.h -- the direct neighbour search: every edge against every edge of every face.
//
// Quadratic in faces (minutes for 65,535 faces), so the program uses linkNeighbours instead;
// this is the reference that linkNeighbours is tested and measured against.
#pragma once
#include "actors/actor.h"

// A corner whose vertex index lies outside the vertices has no position; an edge with such an
// end equals no other edge. NaN is left to edgesMatch.
inline bool scanCorner(const MeshObject& object, int vertexIndex, Vec3& position) {
    if (!object.vertices || !vertexInRange(object, vertexIndex))
        return false;
    position = object.vertices[vertexIndex];
    return true;
}

inline void scanNeighbours(MeshObject& object) {
    if (object.faceCount <= 0 || !object.faces)
        return;
    for (int i = 0; i < object.faceCount; ++i) {
        Face& face = object.faces[i];
        face.facing = facingUnclassified;
        for (int k = 0; k < 3; ++k) {
            Vec3 a, b;
            bool found = false;
            if (scanCorner(object, face.vertexIndex[k], a) &&
                scanCorner(object, face.vertexIndex[(k + 1) % 3], b)) {
                for (int l = 0; l < object.faceCount && !found; ++l) {
                    if (l == i)
                        continue;
                    Face& other = object.faces[l];
                    Vec3 corner[3];
                    bool has[3];
                    for (int j = 0; j < 3; ++j)
                        has[j] = scanCorner(object, other.vertexIndex[j], corner[j]);
                    for (int m = 0; m < 3 && !found; ++m) {
                        if (has[m] && has[(m + 1) % 3] && edgesMatch(a, b, corner[m], corner[(m + 1) % 3])) {
                            face.neighbours[k] = l;
                            other.neighbours[m] = i;
                            found = true;
                        }
                    }
                }
            }
            if (!found)
                face.neighbours[k] = noNeighbour;
        }
    }
}
