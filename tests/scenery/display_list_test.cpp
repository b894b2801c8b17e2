// tests/scenery/display_list_test.cpp -- the per-corner arrays that every display list is compiled from.
#include "scenery/display_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One object: three vertices, faces (0, 1, 2) and (2, 2, 0), normals and texture coordinates per vertex.
Model3ds makeModel(bool textured, bool texCoords, int materialIndex, int materials) {
    Model3ds model;
    for (int i = 0; i < materials; ++i) {
        MaterialInfo m;
        // Red differs per material (10, 11, ...) while green and blue stay fixed, so a corner's
        // red byte tells which material index it was coloured from.
        m.color[0] = static_cast<unsigned char>(10 + i);
        m.color[1] = 20;
        m.color[2] = 30;
        model.materials.push_back(m);
    }
    // The counts are stored apart from the containers, here and in objectCount below, so both must
    // be kept in step by hand.
    model.materialCount = materials;
    MeshObject o;
    o.vertexCount = 3;
    o.vertices.reset(new Vec3[3]{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    o.normals.reset(new Vec3[3]{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    if (texCoords) {
        o.texCoordCount = 3;
        o.texCoords.reset(new Vec2[3]{{0.5f, 0.25f}, {1, 0}, {0.75f, 1}});
    }
    o.faceCount = 2;
    o.faces.reset(new Face[2]);
    // The second face names vertex 2 twice and runs backwards to 0, so a corner array that merely
    // copied the vertices in order would fail from the fourth corner on.
    const int corners[2][3] = {{0, 1, 2}, {2, 2, 0}};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k)
            o.faces[f].vertexIndex[k] = corners[f][k];
    o.textured = textured;
    o.materialIndex = materialIndex;
    model.objects.push_back(std::move(o));
    model.objectCount = 1;
    return model;
}

// One row of the table: the first four values after the name go to makeModel, the last two say
// what the corner arrays must then hold.
struct Case {
    const char* name;
    bool textured, texCoords;
    int materialIndex, materials;
    bool expectTexCoords;
    int expectRed;  // red byte of every corner colour; 0 when unfilled
};

class CornerArraysTest : public ::testing::TestWithParam<Case> {};

TEST_P(CornerArraysTest, FillsCornersInFaceOrderAndZeroesTheRest) {
    const auto& p = GetParam();
    Model3ds model = makeModel(p.textured, p.texCoords, p.materialIndex, p.materials);
    buildCornerArrays(model);
    const MeshObject& o = model.objects[0];
    // The faces laid end to end: corner c is face c / 3, place c % 3, so corner 4 is the second
    // face's middle corner, vertex 2.
    const int vertexOfCorner[6] = {0, 1, 2, 2, 2, 0};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const int v = vertexOfCorner[c];
        EXPECT_EQ(std::memcmp(&o.cornerVertices[c], &o.vertices[v], sizeof(Vec3)), 0);
        EXPECT_EQ(std::memcmp(&o.cornerNormals[c], &o.normals[v], sizeof(Vec3)), 0);
        const Vec2 expectedTex = p.expectTexCoords ? o.texCoords[v] : Vec2{0, 0};
        EXPECT_EQ(o.cornerTexCoords[c].u, expectedTex.u);
        EXPECT_EQ(o.cornerTexCoords[c].v, expectedTex.v);
        // Colours are three bytes a corner, so corner 4 has its red at 12 and its blue at 14.
        EXPECT_EQ(o.cornerColors[c * 3], p.expectRed);
        EXPECT_EQ(o.cornerColors[c * 3 + 2], p.expectRed ? 30 : 0);
    }
}

// Textured rows expect no colour although material 1 exists, and untextured rows expect zero
// texture coordinates even when the object has some. An index of -1, or 5 with two materials,
// leaves the colours zero.
const Case cases[] = {
    {"TexturedWithTexCoords", true, true, 1, 2, true, 0},
    {"TexturedWithoutTexCoords", true, false, 1, 2, false, 0},
    {"UntexturedTakesItsMaterialColour", false, true, 1, 2, false, 11},
    {"UntexturedFirstMaterial", false, false, 0, 2, false, 10},
    {"UnknownMaterial", false, false, -1, 2, false, 0},
    {"NoMaterials", false, false, 0, 0, false, 0},
    {"MaterialIndexBeyondTheMaterials", false, false, 5, 2, false, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, CornerArraysTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(CornerArrays, ModelWithoutObjectsStaysEmpty) {
    Model3ds model;
    buildCornerArrays(model);
    EXPECT_TRUE(model.objects.empty());
}

TEST(CornerArrays, CornersNamingMissingVerticesAreZero) {
    Model3ds model = makeModel(false, false, 0, 1);
    // The object has vertices 0 to 2, so 3 is the first index out of range; it sits at corner 3 *
    // 1 + 1 = 4.
    model.objects[0].faces[1].vertexIndex[1] = 3;
    buildCornerArrays(model);
    EXPECT_EQ(model.objects[0].cornerVertices[4].x, 0);
    EXPECT_EQ(model.objects[0].cornerColors[4 * 3], 0);
    // The corner after the bad one is still filled: it names vertex 0, whose x is 1.
    EXPECT_EQ(model.objects[0].cornerVertices[5].x, 1);
}

}  // namespace
