// tests/scenery/terrain_gl_test.cpp -- the terrain read from models/, drawn with the shared-array form.
#include "scenery/terrain.h"

#include <GL/gl.h>

#include <cstring>

#include "tests/scenery/scene_files.h"
#include "fixtures/bmp_builder.h"
#include "tests/support/gl_context.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_paths.h"

namespace {

// Checks that the terrain finds its model and texture under models/ in the working directory and
// draws them without leaking GL state. A test makes a scratch folder the working directory and
// only then builds the Terrain, whose constructor already looks for the model. Loading textures,
// compiling the list and drawing follow in that order, and the outcome is read back as pixels and
// GL state.
class TerrainTest : public testsupport::GlTest {
protected:
    void writeScene(const std::string& name, const std::string& model) {
        dir = testsupport::makeScratchDir(name);
        testsupport::makeScratchDir(name + "/models");
        ASSERT_TRUE(testsupport::writeFile(dir + "/models/terrain.3DS", model));
        const auto blue = testsupport::bmp::solid(4, 4, {0, 0, 255});
        ASSERT_TRUE(testsupport::writeFile(dir + "/models/ground.bmp",
                                           testsupport::bmp::file(blue, testsupport::bmp::Layout::Rgb24)));
    }
    std::string dir;
};

TEST_F(TerrainTest, DrawsUntexturedPartsWhiteAndRestoresState) {
    writeScene("terrain_draw", scenefiles::twoQuads());
    testsupport::ScopedWorkDir work(dir);
    Terrain terrain;
    ASSERT_EQ(terrain.model.objectCount, 2);
    terrain.loadTextures();
    terrain.compileList();
    EXPECT_NE(terrain.textures[0], 0u);
    // The second object's material names no picture file, so its slot stays 0.
    EXPECT_EQ(terrain.textures[1], 0u);

    // A matrix that does not move the picture, a colour and a texture state the list must not leak.
    glScalef(1, 1, 0.5f);
    glColor3f(0.25f, 0.5f, 0.75f);
    glDisable(GL_TEXTURE_2D);
    GLfloat matrixBefore[16], colourBefore[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);
    glGetFloatv(GL_CURRENT_COLOR, colourBefore);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(terrain.draw(), 0);

    const testsupport::Rgba textured = testsupport::readPixel(64, 128);
    const testsupport::Rgba untextured = testsupport::readPixel(192, 128);
    EXPECT_EQ(textured.b, 255);
    EXPECT_EQ(textured.r, 0);
    // This quad's material is (200, 40, 60), so white shows that the material colour is not used.
    EXPECT_EQ(untextured.r, 255);
    EXPECT_EQ(untextured.g, 255);
    EXPECT_EQ(untextured.b, 255);
    GLfloat matrixAfter[16], colourAfter[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    glGetFloatv(GL_CURRENT_COLOR, colourAfter);
    // Compared bit for bit: undoing a transform with inverse factors could leave rounding
    // differences, putting back the saved matrix does not.
    EXPECT_EQ(std::memcmp(matrixBefore, matrixAfter, sizeof matrixAfter), 0);
    EXPECT_EQ(std::memcmp(colourBefore, colourAfter, sizeof colourAfter), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TerrainTest, MissingModelIsReportedAndDrawsNothing) {
    dir = testsupport::makeScratchDir("terrain_missing");
    testsupport::ScopedWorkDir work(dir);
    // Has to exist before the Terrain, because the missing file is reported during construction.
    testsupport::ReportCapture capture;
    Terrain terrain;
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"Error in Import3DS: Unable to find the file: models/terrain.3DS!\n"});
    terrain.loadTextures();
    terrain.compileList();
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(terrain.draw(), 0);
    // An untextured quad would be white here, so red 0 means that none was drawn.
    EXPECT_EQ(testsupport::readPixel(128, 128).r, 0);
}

}  // namespace
