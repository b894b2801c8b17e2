// tests/actors/test_meshes.h -- small meshes and models built in memory for the actor tests.
#pragma once
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "assets/model3ds.h"

namespace actortest {

using Corners = std::array<int, 3>;

// A mesh object with the given positions and faces (corner indices used as given, also when out
// of range), unit normals and no material: untextured, drawn in the colour of no material.
inline MeshObject makeMesh(const std::vector<Vec3>& vertices, const std::vector<Corners>& faces) {
    MeshObject object;
    object.vertexCount = static_cast<int>(vertices.size());
    object.faceCount = static_cast<int>(faces.size());
    object.vertices.reset(new Vec3[vertices.size()]);
    object.normals.reset(new Vec3[vertices.size()]);
    for (size_t i = 0; i < vertices.size(); ++i) {
        object.vertices[i] = vertices[i];
        object.normals[i] = {0, 1, 0};
    }
    object.faces.reset(new Face[faces.size()]);
    for (size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            object.faces[f].vertexIndex[k] = faces[f][k];
    return object;
}

// An axis-aligned box from `low` to `high`, faces counter-clockwise seen from outside. With
// seams, each side has its own four vertices (as a texture seam makes them).
inline MeshObject makeBox(Vec3 low, Vec3 high, bool seams = false) {
    const Vec3 c[8] = {{low.x, low.y, low.z},    {high.x, low.y, low.z}, {high.x, high.y, low.z},
                       {low.x, high.y, low.z},   {low.x, low.y, high.z}, {high.x, low.y, high.z},
                       {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    // Each side as four corners counter-clockwise from outside.
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                             {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
    std::vector<Vec3> vertices;
    std::vector<Corners> faces;
    if (!seams)
        vertices.assign(c, c + 8);
    for (const auto& side : sides) {
        int q[4];
        for (int j = 0; j < 4; ++j) {
            if (seams) {
                q[j] = static_cast<int>(vertices.size());
                vertices.push_back(c[side[j]]);
            } else {
                q[j] = side[j];
            }
        }
        faces.push_back({q[0], q[1], q[2]});
        faces.push_back({q[0], q[2], q[3]});
    }
    return makeMesh(vertices, faces);
}

inline MeshObject makeTetrahedron() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
}

inline Model3ds makeModel(std::vector<MeshObject> objects) {
    Model3ds model;
    model.objectCount = static_cast<int>(objects.size());
    model.objects = std::move(objects);
    return model;
}

}  // namespace actortest
