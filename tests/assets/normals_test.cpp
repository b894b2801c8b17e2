// tests/assets/normals_test.cpp -- the one-pass normals against the per-vertex search, bit for bit.
#include "assets/normals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// The per-vertex search as written: for every vertex, every face in order. Faces with a corner
// outside the vertex list cannot have a normal and are left out.
std::vector<Vec3> searchNormals(const MeshObject& o) {
    // A corner index is usable from 0 up to vertexCount - 1. The test comes before any access to
    // the vertices, because the meshes deliberately hold indices such as -1 and vertexCount
    // itself.
    const auto valid = [&](const Face& f) {
        for (int k = 0; k < 3; ++k)
            if (f.vertexIndex[k] < 0 || f.vertexIndex[k] >= o.vertexCount)
                return false;
        return true;
    };
    // Stays indexed like o.faces: an invalid face keeps its unused slot, and the summing loop
    // checks validity again before it reads one.
    std::vector<Vec3> faceNormals(o.faceCount);
    for (int f = 0; f < o.faceCount; ++f) {
        if (!valid(o.faces[f]))
            continue;
        const Vec3 p0 = o.vertices[o.faces[f].vertexIndex[0]];
        const Vec3 p1 = o.vertices[o.faces[f].vertexIndex[1]];
        const Vec3 p2 = o.vertices[o.faces[f].vertexIndex[2]];
        // Left unnormalised, so its length is twice the face's area and larger faces weigh more in
        // the sum. For the corners (0,0,0), (1,0,0), (0,1,0) the result is (0, 0, -1), pointing
        // away from the counter-clockwise side; the division by a negative count below turns it
        // round.
        faceNormals[f] = vecCross(vecDifference(p0, p2), vecDifference(p2, p1));
    }
    std::vector<Vec3> normals(o.vertexCount);
    for (int v = 0; v < o.vertexCount; ++v) {
        Vec3 sum = {0, 0, 0};
        int shared = 0;
        // Faces are added in ascending order because float addition rounds at each step, and
        // another order could change the last bits that the test compares.
        for (int f = 0; f < o.faceCount; ++f) {
            const int* index = o.faces[f].vertexIndex;
            // The corners are joined by "or", so a face that lists the vertex twice is still added
            // and counted once.
            if (valid(o.faces[f]) && (index[0] == v || index[1] == v || index[2] == v)) {
                sum = vecSum(sum, faceNormals[f]);
                ++shared;
            }
        }
        // The minus sign flips the summed normal to the counter-clockwise side. A vertex without
        // faces has a zero sum and a zero count, so the division yields no finite value.
        normals[v] = vecNormalize(vecDivide(sum, static_cast<float>(-shared)));
    }
    return normals;
}

bool sameBits(float a, float b) {
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<int, 3>> faces;
};

// Copies the mesh into arrays that the object owns. Indices are taken over unchecked, which lets a
// case pass corners outside the vertex list.
MeshObject makeObject(const Mesh& mesh) {
    MeshObject o;
    o.vertexCount = static_cast<int>(mesh.vertices.size());
    o.vertices.reset(new Vec3[mesh.vertices.size()]);
    std::copy(mesh.vertices.begin(), mesh.vertices.end(), o.vertices.get());
    o.faceCount = static_cast<int>(mesh.faces.size());
    o.faces.reset(new Face[mesh.faces.size()]);
    for (size_t f = 0; f < mesh.faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            o.faces[f].vertexIndex[k] = mesh.faces[f][k];
    return o;
}

Model3ds makeModel(const Mesh& mesh) {
    Model3ds model;
    model.objects.push_back(makeObject(mesh));
    // objectCount is kept apart from the vector's size, so whoever adds an object must update it
    // too.
    model.objectCount = 1;
    return model;
}

// A random mesh with coordinates of mixed magnitudes, shared, repeated and unused vertices and
// faces of zero area: where a dropped rounding would show.
Mesh randomMesh(unsigned seed, int vertexCount, int faceCount) {
    // A fixed seed makes a failing mesh come out the same on the next run.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-12, 12);
    Mesh mesh;
    for (int v = 0; v < vertexCount; ++v)
        mesh.vertices.push_back({std::ldexp(unit(random), exponent(random)), std::ldexp(unit(random), exponent(random)),
                                 unit(random) * 1000.0f});
    // The upper bound is inclusive: 50 vertices give indices 0 to 45, so 46 to 49 belong to no
    // face.
    std::uniform_int_distribution<int> used(0, vertexCount * 9 / 10);  // the last tenth is never used
    for (int f = 0; f < faceCount; ++f) {
        std::array<int, 3> face = {used(random), used(random), used(random)};
        if (f % 17 == 0)
            face[1] = face[0];  // a corner listed twice
        if (f % 31 == 0)
            face = {face[0], face[0], face[0]};
        mesh.faces.push_back(face);
    }
    return mesh;
}

struct Case {
    const char* name;
    Mesh mesh;
};

class NormalsMatchSearchTest : public ::testing::TestWithParam<Case> {};

TEST_P(NormalsMatchSearchTest, BitForBit) {
    Model3ds model = makeModel(GetParam().mesh);
    // Worked out from the same object before generateNormals runs, so the reference cannot depend
    // on its results.
    const std::vector<Vec3> expected = searchNormals(model.objects[0]);
    generateNormals(model);
    const MeshObject& o = model.objects[0];
    ASSERT_TRUE(o.normals);
    int differing = 0;
    for (int v = 0; v < o.vertexCount; ++v) {
        const bool same = sameBits(o.normals[v].x, expected[v].x) && sameBits(o.normals[v].y, expected[v].y) &&
                          sameBits(o.normals[v].z, expected[v].z);
        // Only a differing vertex reaches the increment. With 12 differences, five are described
        // in full and the final check still reports 12.
        if (!same && differing++ < 5)
            ADD_FAILURE() << "vertex " << v << ": (" << o.normals[v].x << ", " << o.normals[v].y << ", "
                          << o.normals[v].z << ") instead of (" << expected[v].x << ", " << expected[v].y << ", "
                          << expected[v].z << ")";
    }
    EXPECT_EQ(differing, 0);
}

// "Cancelling" lists one triangle in both windings, so its vertices have two faces but a zero sum.
// "CornerBeyondVertices" uses 3, the first index past the end, and -1.
const Case cases[] = {
    {"SingleTriangle", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}}},
    {"SharedEdge", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}}, {{0, 1, 2}, {1, 3, 2}}}},
    {"RepeatedCorner", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 0, 1}, {2, 2, 2}}}},
    {"UnusedVertex", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}}}},
    {"Degenerate", {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}}}},
    {"Cancelling", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}}}},
    {"CornerBeyondVertices", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}, {-1, 1, 2}}}},
    {"NoFaces", {{{0, 0, 0}, {1, 0, 0}}, {}}},
    {"RandomSmall", randomMesh(1, 50, 200)},
    {"RandomLarge", randomMesh(2, 3000, 6000)},
    {"RandomDense", randomMesh(3, 300, 9000)},
};
INSTANTIATE_TEST_SUITE_P(Table, NormalsMatchSearchTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(Normals, SingleTriangleFacesItsCounterClockwiseSide) {
    Model3ds model = makeModel({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}});
    generateNormals(model);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(model.objects[0].normals[v].x, 0);
        EXPECT_EQ(model.objects[0].normals[v].y, 0);
        EXPECT_EQ(model.objects[0].normals[v].z, 1);
    }
}

// The larger triangle pulls the shared vertices towards its own normal.
TEST(Normals, WeightsFacesByArea) {
    // A small triangle in the plane z = 0 and one twice as large, tilted up about the shared edge 1-2.
    Model3ds model = makeModel({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 1.5f}}, {{0, 1, 2}, {1, 3, 2}}});
    generateNormals(model);
    // Vertex 0 belongs to the small face only, vertex 3 to the large one only, and vertex 1 to
    // both. The shared normal's dot product is about 0.99 with the large face and 0.88 with the
    // small one; equal weights would make the two the same.
    const MeshObject& o = model.objects[0];
    const Vec3 small = o.normals[0];
    const Vec3 large = o.normals[3];
    const Vec3 shared = o.normals[1];
    const auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    EXPECT_GT(dot(shared, large), dot(shared, small));
    EXPECT_NEAR(dot(shared, shared), 1.0f, 1e-6f);
}

TEST(Normals, UnusedAndUnfacedVerticesAreNotFinite) {
    Model3ds model = makeModel({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {7, 7, 7}}, {{0, 1, 2}}});
    // The second object has vertices but no faces at all, while vertex 3 of the first is merely
    // left out of its only face. Both must end without a finite normal, and neither may spoil
    // vertex 2.
    model.objects.push_back(makeObject({{{0, 0, 0}, {1, 0, 0}}, {}}));
    model.objectCount = 2;
    generateNormals(model);
    EXPECT_FALSE(std::isfinite(model.objects[0].normals[3].x));
    EXPECT_TRUE(std::isfinite(model.objects[0].normals[2].x));
    EXPECT_FALSE(std::isfinite(model.objects[1].normals[0].y));
    EXPECT_FALSE(std::isfinite(model.objects[1].normals[1].z));
}

}  // namespace
