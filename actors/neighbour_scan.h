// actors/neighbour_scan.h -- the direct neighbour search: every edge against every edge of every face.
//
// Quadratic in faces (about half a minute for 65,535 faces), so the program uses linkNeighbours
// instead; this is the reference that linkNeighbours is tested and measured against.
#pragma once
#include "actors/actor.h"

inline void scanNeighbours(MeshObject& object) {
    if (object.faceCount <= 0 || !object.faces)
        return;
    // A corner without a position makes an edge that equals no other; NaN is left to edgesMatch.
    auto ends = [&object](const Face& face, int k, Vec3& a, Vec3& b) {
        const int from = face.vertexIndex[k], to = face.vertexIndex[(k + 1) % 3];
        if (!object.vertices || from < 0 || to < 0 || from >= object.vertexCount || to >= object.vertexCount)
            return false;
        a = object.vertices[from];
        b = object.vertices[to];
        return true;
    };
    for (int i = 0; i < object.faceCount; ++i) {
        object.faces[i].facing = 3;
        for (int k = 0; k < 3; ++k) {
            Vec3 a, b;
            bool found = false;
            if (ends(object.faces[i], k, a, b)) {
                for (int l = 0; l < object.faceCount && !found; ++l) {
                    if (l == i)
                        continue;
                    for (int m = 0; m < 3 && !found; ++m) {
                        Vec3 c, d;
                        if (ends(object.faces[l], m, c, d) && edgesMatch(a, b, c, d)) {
                            object.faces[i].neighbours[k] = l;
                            object.faces[l].neighbours[m] = i;
                            found = true;
                        }
                    }
                }
            }
            if (!found)
                object.faces[i].neighbours[k] = -2;
        }
    }
}
