// tests/scenery/sky_gl_test.cpp -- the sky read from models/, drawn unlit with the per-object form.
#include "scenery/sky.h"

#include <GL/gl.h>

#include "tests/scenery/scene_files.h"
#include "fixtures/bmp_builder.h"
#include "tests/support/gl_context.h"
#include "tests/support/test_paths.h"

namespace {

class SkyTest : public testsupport::GlTest {};

TEST_F(SkyTest, ShowsMaterialColoursUnlitAndLeavesLightingOn) {
    const std::string dir = testsupport::makeScratchDir("sky_draw");
    testsupport::makeScratchDir("sky_draw/models");
    ASSERT_TRUE(testsupport::writeFile(dir + "/models/sky.3ds", scenefiles::twoQuads("Clouds.bmp")));
    // Stored as "Clouds.bmp", made as "clouds.BMP": found without regard to case.
    ASSERT_TRUE(testsupport::writeFile(
        dir + "/models/clouds.BMP",
        testsupport::bmp::file(testsupport::bmp::solid(8, 8, {250, 120, 10}), testsupport::bmp::Layout::Rgb24)));
    testsupport::ScopedWorkDir work(dir);
    Sky sky;
    sky.loadTextures();
    sky.compileList();

    // Lit by nothing, with the drive's colour material: anything lit would be black.
    const GLfloat black[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT);
    sky.draw();
    const testsupport::Rgba textured = testsupport::readPixel(64, 128);
    const testsupport::Rgba painted = testsupport::readPixel(192, 128);
    EXPECT_EQ(textured.r, 250);
    EXPECT_EQ(textured.g, 120);
    EXPECT_EQ(textured.b, 10);
    EXPECT_EQ(painted.r, 200);
    EXPECT_EQ(painted.g, 40);
    EXPECT_EQ(painted.b, 60);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
