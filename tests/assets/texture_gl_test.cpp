// tests/assets/texture_gl_test.cpp -- pictures under models/ made into textures in a real context.
#include "assets/texture.h"

#include <GL/gl.h>

#include <cstdlib>

#include "fixtures/bmp_builder.h"
#include "tests/support/gl_context.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

namespace bmp = testsupport::bmp;

// 100 x 50: red bottom left, green bottom right, blue top left, white top right.
bmp::Picture quadrants() {
    bmp::Picture picture(50, std::vector<bmp::Rgb>(100));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            picture[y][x] = y < 25 ? (x < 50 ? bmp::Rgb{255, 0, 0} : bmp::Rgb{0, 255, 0})
                                   : (x < 50 ? bmp::Rgb{0, 0, 255} : bmp::Rgb{255, 255, 255});
    return picture;
}

// A folder with models/ holding the given pictures; the test works inside it.
std::string sceneFolder(const std::string& name, const std::vector<std::string>& pictures) {
    const std::string dir = testsupport::makeScratchDir(name);
    testsupport::makeScratchDir(name + "/models");
    for (const auto& file : pictures)
        testsupport::writeFile(dir + "/models/" + file, bmp::file(quadrants(), bmp::Layout::Rgb24));
    return dir;
}

class TextureTest : public testsupport::GlTest {
protected:
    void drawTexture(GLuint name) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, name);
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
    }
};

void expectColour(testsupport::Rgba pixel, int r, int g, int b) {
    EXPECT_EQ(pixel.r, r);
    EXPECT_EQ(pixel.g, g);
    EXPECT_EQ(pixel.b, b);
}

// The rows arrive bottom first and the bytes as red, green, blue: each quadrant lands where it belongs.
TEST_F(TextureTest, LoadsAPictureWhoseSidesAreNotPowersOfTwo) {
    testsupport::ScopedWorkDir work(sceneFolder("texture_quadrants", {"quad.bmp"}));
    TextureTable table = {};
    loadTexture(table, "quad.bmp", 7);
    ASSERT_NE(table[7], 0u);
    EXPECT_EQ(table[6], 0u);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    drawTexture(table[7]);
    expectColour(testsupport::readPixel(64, 64), 255, 0, 0);
    expectColour(testsupport::readPixel(192, 64), 0, 255, 0);
    expectColour(testsupport::readPixel(64, 192), 0, 0, 255);
    expectColour(testsupport::readPixel(192, 192), 255, 255, 255);
}

TEST_F(TextureTest, FillsTheSlotsOfTexturedMaterials) {
    testsupport::ScopedWorkDir work(sceneFolder("texture_materials", {"a.bmp"}));
    Model3ds model;
    model.materials.resize(3);
    model.materialCount = 3;
    std::snprintf(model.materials[0].textureFile, nameFieldSize, "a.bmp");
    std::snprintf(model.materials[2].textureFile, nameFieldSize, "A.BMP");
    for (auto& m : model.materials)
        m.textureId = -5;
    TextureTable table = {};
    loadTextures(model, table);
    EXPECT_NE(table[0], 0u);
    EXPECT_EQ(table[1], 0u);
    EXPECT_NE(table[2], 0u);
    EXPECT_NE(table[0], table[2]);  // the same picture read twice
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.materials[i].textureId, i);
}

TEST_F(TextureTest, MaterialsBeyondTheTableGetNoTexture) {
    testsupport::ScopedWorkDir work(sceneFolder("texture_many", {"a.bmp"}));
    Model3ds model;
    model.materials.resize(103);
    model.materialCount = 103;
    for (auto& m : model.materials)
        std::snprintf(m.textureFile, nameFieldSize, "a.bmp");
    struct {
        TextureTable table;
        uint32_t after[4];
    } guarded = {{}, {1, 2, 3, 4}};
    testsupport::ReportCapture capture;
    loadTextures(model, guarded.table);
    EXPECT_NE(guarded.table[99], 0u);
    EXPECT_EQ(guarded.after[0], 1u);
    EXPECT_EQ(guarded.after[3], 4u);
    EXPECT_EQ(model.materials[102].textureId, 102);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                   "Warning in loadTextures: 3 textured materials beyond the 100 table slots get no texture\n"});
}

TEST_F(TextureTest, SlotOutsideTheTableIsReported) {
    testsupport::ScopedWorkDir work(sceneFolder("texture_slot", {"a.bmp"}));
    TextureTable table = {};
    testsupport::ReportCapture capture;
    loadTexture(table, "a.bmp", textureTableSize);
    loadTexture(table, "a.bmp", -1);
    EXPECT_EQ(capture.count("Error in loadTexture: No texture slot"), 2u);
}

struct UnreadableCase {
    const char* name;
    std::vector<std::string> pictures;  // quadrant pictures in models/
    std::string junk;                   // a file that is no picture, or empty
    const char* file;
    const char* reason;                 // the line before the error names the file and this
};

class UnreadablePictureTest : public ::testing::TestWithParam<UnreadableCase> {};

// An unreadable picture is a failure, not a success: it is reported with the file's name and the
// reason on the console and in the log, and the process ends with a non-zero status.
TEST_P(UnreadablePictureTest, EndsTheProcessWithAnError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto& p = GetParam();
    const std::string dir = sceneFolder(std::string("texture_unreadable_") + p.name, p.pictures);
    if (!p.junk.empty()) {
        ASSERT_TRUE(testsupport::writeFile(dir + "/models/" + p.file, p.junk));
    }
    const size_t logBefore = testsupport::readFile("messages.log").size();
    const std::string reason = "Error in loadTexture: models/" + std::string(p.file) + ": " + p.reason + "\n";
    const std::string line = "Error in loadTexture: Unable to read the picture: models/" + std::string(p.file) + "!\n";
    EXPECT_EXIT(
        {
            testsupport::ScopedWorkDir work(dir);
            TextureTable table = {};
            loadTexture(table, p.file, 0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    // Other test processes append to the same log at the same time: look for this line among theirs.
    const std::string added = testsupport::readFile("messages.log").substr(logBefore);
    EXPECT_NE(added.find(reason), std::string::npos) << added;
    EXPECT_NE(added.find(line), std::string::npos) << added;
}

const UnreadableCase unreadableCases[] = {
    {"Missing", {"other.bmp"}, "", "missing.bmp", "no such file, in any case of its letters"},
    {"NotABmp", {}, "GIF89a not a bitmap", "fake.bmp", "not a BMP file: it starts with bytes 0x47 0x49, not \"BM\""},
    {"TwoMatchesIgnoringCase", {"Pic.bmp", "PIC.bmp"}, "", "pic.bmp", "2 files match it ignoring case"},
    {"RleRunPastTheRow", {},
     bmp::withPixels({40, 8, 1}, 2, 1, {{255, 0, 0}}, bmp::rle::run(3, 0) + bmp::rle::endOfPicture()), "run.bmp",
     "RLE run past the end of row 0"},
};
INSTANTIATE_TEST_SUITE_P(Table, UnreadablePictureTest, ::testing::ValuesIn(unreadableCases),
                         [](const ::testing::TestParamInfo<UnreadableCase>& p) { return std::string(p.param.name); });

}  // namespace
