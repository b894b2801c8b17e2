// tests/scenery/display_list_gl_test.cpp -- the two compile forms, drawn in a real context.
#include <GL/gl.h>

#include "assets/three_ds_loader.h"
#include "scenery/display_list.h"
#include "tests/scenery/scene_files.h"
#include "fixtures/chunk_builder.h"
#include "tests/support/gl_context.h"

namespace {

namespace ch = testsupport::chunks;
using testsupport::Rgba;

enum class Form { PerObject, SharedArray };

class DisplayListTest : public testsupport::GlTest {
protected:
    void load(const std::string& bytes) {
        ThreeDsLoader loader;
        ASSERT_TRUE(loader.Import3DSFromMemory(model, ch::bytes(bytes), bytes.size(), "scene.3ds"));
        buildCornerArrays(model);
    }
    uint32_t compile(Form form) {
        return form == Form::PerObject ? compilePerObjectList(model, &textures, nullptr)
                                       : compileSharedArrayList(model, textures);
    }
    void drawList(uint32_t list) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(list);
    }
    Rgba left() { return testsupport::readPixel(64, 128); }
    Rgba right() { return testsupport::readPixel(192, 128); }

    Model3ds model;
    TextureTable textures = {};
};

void expectColour(Rgba pixel, int r, int g, int b) {
    EXPECT_EQ(pixel.r, r);
    EXPECT_EQ(pixel.g, g);
    EXPECT_EQ(pixel.b, b);
}

TEST_F(DisplayListTest, PerObjectFormShowsTexturesAndMaterialColours) {
    load(scenefiles::twoQuads());
    textures[0] = scenefiles::solidTexture(0, 255, 0);
    drawList(compile(Form::PerObject));
    expectColour(left(), 0, 255, 0);
    expectColour(right(), 200, 40, 60);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(DisplayListTest, SharedArrayFormDrawsUntexturedObjectsWhite) {
    load(scenefiles::twoQuads());
    textures[0] = scenefiles::solidTexture(0, 255, 0);
    drawList(compile(Form::SharedArray));
    expectColour(left(), 0, 255, 0);
    expectColour(right(), 255, 255, 255);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

// The lists hold copies of the arrays: freeing the corner arrays after compiling changes nothing.
TEST_F(DisplayListTest, ListsOutliveTheirArrays) {
    load(scenefiles::twoQuads());
    textures[0] = scenefiles::solidTexture(0, 0, 255);
    const uint32_t list = compile(Form::PerObject);
    for (auto& o : model.objects) {
        o.cornerVertices.reset();
        o.cornerColors.reset();
    }
    drawList(list);
    expectColour(left(), 0, 0, 255);
    expectColour(right(), 200, 40, 60);
}

TEST_F(DisplayListTest, EmptyModelDrawsNothing) {
    load(ch::chunk(0x4D4D, ""));
    for (Form form : {Form::PerObject, Form::SharedArray}) {
        drawList(compile(form));
        expectColour(left(), 0, 0, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(DisplayListTest, PerObjectFormTakesTheObjectsItIsGiven) {
    load(scenefiles::twoQuads());
    drawList(compilePerObjectList(model, &textures, [](int index) { return index == 1; }));
    expectColour(left(), 0, 0, 0);
    expectColour(right(), 200, 40, 60);
}

struct SlotCase {
    const char* name;
    std::string file;
    Form form;
};

class NoSlotTest : public DisplayListTest, public ::testing::WithParamInterface<SlotCase> {};

// A textured object without a valid table slot binds texture 0, never what happened to be bound:
// it draws in the plain white it is given.
TEST_P(NoSlotTest, BindsTheDefaultTexture) {
    load(GetParam().file);
    for (uint32_t& name : textures)
        name = scenefiles::solidTexture(255, 0, 0);
    const GLuint stale = scenefiles::solidTexture(255, 0, 0);
    const uint32_t list = compile(GetParam().form);
    glBindTexture(GL_TEXTURE_2D, stale);
    drawList(list);
    expectColour(left(), 255, 255, 255);
}

std::string manyMaterials() {
    pack::Model model;
    for (int i = 0; i < 100; ++i)
        model.materials.push_back({"M" + std::to_string(i), 1, 1, 1, ""});
    model.materials.push_back({"Far", 1, 1, 1, "far.bmp"});
    model.meshes = {scenefiles::quad("Left", -1, 0, "Far", true)};
    return pack::encode3ds(model);
}

// The two quads, the left one's second face in a group naming a material the file lacks, after
// its textured group. The asset tool's writer refuses a group without its material (and writes
// one group a mesh), so this file is built chunk by chunk, in the file's axes (z up).
std::string unknownAfterTextured() {
    auto quad = [](const std::string& name, float left, float right, const std::string& groups, bool texCoords) {
        return ch::object(name, ch::vertexList({{left, 0, -1}, {right, 0, -1}, {right, 0, 1}, {left, 0, 1}}) +
                                    ch::faceList({{0, 1, 2}, {0, 2, 3}}, groups) +
                                    (texCoords ? ch::texCoordList({{0, 0}, {1, 0}, {1, 1}, {0, 1}}) : ""));
    };
    return ch::file(ch::objectInfo(
        ch::material("Tex", 9, 9, 9, "ground.bmp") + ch::material("Paint", 200, 40, 60) +
        quad("Left", -1, 0, ch::materialGroup("Tex", {0}) + ch::materialGroup("Nothing", {1}), true) +
        quad("Right", 0, 1, ch::materialGroup("Paint", {0, 1}), false)));
}
const SlotCase slotCases[] = {
    {"UnknownMaterialPerObject", unknownAfterTextured(), Form::PerObject},
    {"UnknownMaterialSharedArray", unknownAfterTextured(), Form::SharedArray},
    {"MaterialBeyondTheTablePerObject", manyMaterials(), Form::PerObject},
    {"MaterialBeyondTheTableSharedArray", manyMaterials(), Form::SharedArray},
};
INSTANTIATE_TEST_SUITE_P(Table, NoSlotTest, ::testing::ValuesIn(slotCases),
                         [](const ::testing::TestParamInfo<SlotCase>& p) { return std::string(p.param.name); });

}  // namespace
