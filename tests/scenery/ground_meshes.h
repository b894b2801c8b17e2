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

// A model with one mesh object per list, and its corner arrays built. With `shareCorners`, the
// corners of an object's triangles that lie at one position are one vertex (as exporters write a
// mesh); without, each triangle has three vertices of its own (so faces meet by position only, as
// across objects and texture seams).
inline Model3ds modelOf(const std::vector<std::vector<Triangle>>& objects, bool shareCorners = false) {
    Model3ds model;
    for (const std::vector<Triangle>& triangles : objects) {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        for (const Triangle& t : triangles)
            for (const Vec3& corner : {t.a, t.b, t.c}) {
                int found = -1;
                for (size_t v = 0; shareCorners && v < vertices.size() && found < 0; ++v)
                    if (vertices[v].x == corner.x && vertices[v].y == corner.y && vertices[v].z == corner.z)
                        found = static_cast<int>(v);
                if (found < 0) {
                    found = static_cast<int>(vertices.size());
                    vertices.push_back(corner);
                }
                indices.push_back(found);
            }
        MeshObject object;
        const int count = static_cast<int>(triangles.size());
        object.vertexCount = static_cast<int>(vertices.size());
        object.faceCount = count;
        object.vertices.reset(new Vec3[vertices.size()]);
        object.normals.reset(new Vec3[vertices.size()]);
        for (size_t v = 0; v < vertices.size(); ++v) {
            object.vertices[v] = vertices[v];
            object.normals[v] = {0, 1, 0};
        }
        object.faces.reset(new Face[static_cast<size_t>(count)]);
        for (int f = 0; f < count; ++f)
            for (int k = 0; k < 3; ++k)
                object.faces[f].vertexIndex[k] = indices[static_cast<size_t>(3 * f + k)];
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
