// assets/normals.cpp -- vertex normals in one pass over the faces.
//
// Built without SLP vectorisation and without fused multiply-adds: every float rounding of the
// vector operations must happen exactly where they store, or the normals stop matching the
// per-vertex loop bit for bit.
#include "assets/normals.h"

#include <memory>

#include "assets/vec3_math.h"

namespace {

void generateObjectNormals(MeshObject& object) {
    const int vertexCount = object.vertexCount > 0 ? object.vertexCount : 0;
    object.normals.reset(new Vec3[vertexCount]());
    Vec3* sums = object.normals.get();
    std::unique_ptr<int[]> shared(new int[vertexCount]());
    const Vec3* vertices = object.vertices.get();
    if (vertices && object.faces) {
        const auto inRange = [vertexCount](int index) { return index >= 0 && index < vertexCount; };
        for (int f = 0; f < object.faceCount; ++f) {
            const int* index = object.faces[f].vertexIndex;
            const int a = index[0], b = index[1], c = index[2];
            if (!inRange(a) || !inRange(b) || !inRange(c))
                continue;
            const Vec3 p0 = vertices[a], p1 = vertices[b], p2 = vertices[c];
            const Vec3 faceNormal = vecmath::cross(vecmath::difference(p0, p2), vecmath::difference(p2, p1));
            // Faces are visited in increasing order, so every vertex sums its faces in the same
            // order as a search over all faces would; a vertex listed twice by a face adds once.
            sums[a] = vecmath::sum(sums[a], faceNormal);
            ++shared[a];
            if (b != a) {
                sums[b] = vecmath::sum(sums[b], faceNormal);
                ++shared[b];
            }
            if (c != a && c != b) {
                sums[c] = vecmath::sum(sums[c], faceNormal);
                ++shared[c];
            }
        }
    }
    // Dividing by the negated count turns the direction round; with no faces it yields NaN.
    for (int v = 0; v < vertexCount; ++v)
        sums[v] = vecmath::normalize(vecmath::divide(sums[v], static_cast<float>(-shared[v])));
}

}  // namespace

void generateNormals(Model3ds& model) {
    const size_t count = model.objectCount > 0 ? static_cast<size_t>(model.objectCount) : 0;
    for (size_t i = 0; i < count && i < model.objects.size(); ++i)
        generateObjectNormals(model.objects[i]);
}
