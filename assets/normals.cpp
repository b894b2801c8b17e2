// assets/normals.cpp -- vertex normals in one pass over the faces.
//
// Built without SLP vectorisation and without fused multiply-adds: every float rounding of the
// vector operations must happen exactly where they store, or the normals stop matching the
// per-vertex loop bit for bit.
#include "assets/normals.h"

#include <memory>

#include "assets/vec3_math.h"

namespace {

// Sums and differences of floats: the double result rounded to float is the float result (a double
// holds more than twice a float's precision), so these are vecmath::sum and vecmath::difference
// without the conversions. The cross product and the divisions do need their doubles.
inline Vec3 floatSum(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 floatDifference(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// 1 / -n in double for small counts, the same bits as dividing each time.
constexpr int reciprocalTableSize = 64;
struct Reciprocals {
    double value[reciprocalTableSize];
    Reciprocals() {
        for (int n = 0; n < reciprocalTableSize; ++n)
            value[n] = 1.0 / static_cast<double>(static_cast<float>(-n));
    }
};
const Reciprocals reciprocals;

void generateObjectNormals(MeshObject& object) {
    const int vertexCount = object.vertexCount > 0 ? object.vertexCount : 0;
    // The normals hold the running sums until they are divided and normalized in place; beside
    // them only the counts. Fresh memory costs a page fault a page, so the less of it the better.
    object.normals.reset(new Vec3[vertexCount]());
    std::unique_ptr<int[]> counts(new int[vertexCount]());
    Vec3* sums = object.normals.get();
    int* shared = counts.get();
    const Vec3* vertices = object.vertices.get();
    if (vertices && object.faces) {
        for (int f = 0; f < object.faceCount; ++f) {
            const int* index = object.faces[f].vertexIndex;
            const int a = index[0], b = index[1], c = index[2];
            if (!faceInRange(object, object.faces[f]))
                continue;
            const Vec3 p0 = vertices[a], p1 = vertices[b], p2 = vertices[c];
            const Vec3 faceNormal = vecmath::cross(floatDifference(p0, p2), floatDifference(p2, p1));
            // Faces are visited in increasing order, so every vertex sums its faces in the same
            // order as a search over all faces would; a vertex listed twice by a face adds once.
            sums[a] = floatSum(sums[a], faceNormal);
            ++shared[a];
            if (b != a) {
                sums[b] = floatSum(sums[b], faceNormal);
                ++shared[b];
            }
            if (c != a && c != b) {
                sums[c] = floatSum(sums[c], faceNormal);
                ++shared[c];
            }
        }
    }
    // Dividing by the negated count turns the direction round; with no faces it yields NaN.
    for (int v = 0; v < vertexCount; ++v) {
        const Vec3 sum = sums[v];
        const int count = shared[v];
        Vec3 divided;
        if (count < reciprocalTableSize) {
            const double r = reciprocals.value[count];
            divided = {static_cast<float>(sum.x * r), static_cast<float>(sum.y * r), static_cast<float>(sum.z * r)};
        } else {
            divided = vecmath::divide(sum, static_cast<float>(-count));
        }
        sums[v] = vecmath::normalize(divided);
    }
}

}  // namespace

void generateNormals(Model3ds& model) {
    const int count = existingObjects(model);
    for (int i = 0; i < count; ++i)
        generateObjectNormals(model.objects[i]);
}
