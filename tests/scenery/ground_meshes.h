// tests/scenery/ground_meshes.h -- grounds built in memory for the ground-sheet and shadow-cut tests.
#pragma once
#include <utility>
#include <vector>

#include "assets/model3ds.h"
#include "scenery/display_list.h"

namespace groundtest {

struct Triangle {
    Vec3 a, b, c;
};

// A model with one mesh object per list, each triangle with three vertices of its own (so faces
// meet by position only, as across objects and texture seams), and its corner arrays built.
inline Model3ds modelOf(const std::vector<std::vector<Triangle>>& objects) {
    Model3ds model;
    for (const std::vector<Triangle>& triangles : objects) {
        MeshObject object;
        const int count = static_cast<int>(triangles.size());
        object.vertexCount = 3 * count;
        object.faceCount = count;
        object.vertices.reset(new Vec3[static_cast<size_t>(3 * count)]);
        object.normals.reset(new Vec3[static_cast<size_t>(3 * count)]);
        object.faces.reset(new Face[static_cast<size_t>(count)]);
        for (int f = 0; f < count; ++f) {
            const Vec3 corners[3] = {triangles[f].a, triangles[f].b, triangles[f].c};
            for (int k = 0; k < 3; ++k) {
                object.vertices[3 * f + k] = corners[k];
                object.normals[3 * f + k] = {0, 1, 0};
                object.faces[f].vertexIndex[k] = 3 * f + k;
            }
        }
        model.objects.push_back(std::move(object));
    }
    model.objectCount = static_cast<int>(model.objects.size());
    buildCornerArrays(model);
    return model;
}

// The cells of an n x n grid over [x0, x1] x [z0, z1] at height y, two triangles a cell, wound
// counter-clockwise seen from above (up-facing), except the cell (skipI, skipJ) when given.
inline std::vector<Triangle> grid(int n, float x0, float x1, float z0, float z1, float y, int skipI = -1,
                                  int skipJ = -1) {
    std::vector<Triangle> triangles;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (i == skipI && j == skipJ)
                continue;
            const float xa = x0 + (x1 - x0) * i / n, xb = x0 + (x1 - x0) * (i + 1) / n;
            const float za = z0 + (z1 - z0) * j / n, zb = z0 + (z1 - z0) * (j + 1) / n;
            const Vec3 a = {xa, y, za}, b = {xb, y, za}, c = {xb, y, zb}, d = {xa, y, zb};
            triangles.push_back({a, d, c});
            triangles.push_back({a, c, b});
        }
    return triangles;
}

// The same triangles wound the other way (down-facing).
inline std::vector<Triangle> flipped(std::vector<Triangle> triangles) {
    for (Triangle& t : triangles)
        std::swap(t.b, t.c);
    return triangles;
}

}  // namespace groundtest
