// tests/app/gl_setup_gl_test.cpp -- the title and drive GL state sets.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/gl_setup.h"
#include "app/blur_settings.h"
#include "app/globals.h"
#include "app/show.h"
#include "scenery/light.h"
#include "tests/support/gl_context.h"
#include "tests/support/report_capture.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/test_paths.h"

namespace {

void expectLightAt(float x, float y, float z) {
    ASSERT_NE(light, nullptr);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], x);
    EXPECT_FLOAT_EQ(position[1], y);
    EXPECT_FLOAT_EQ(position[2], z);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

class EntryGlTest : public testsupport::GlTest {
protected:
    void TearDown() override {
        cullBackFaces = true;
        GlTest::TearDown();
    }
};

class DriveGlStateTest : public EntryGlTest, public ::testing::WithParamInterface<bool> {};

// The drive: depth, lighting and culling by the flag (b may have changed it on the title screen),
// a new light at (0, 30, 0), the blur texture, a cleared stencil value, modelview current.
TEST_P(DriveGlStateTest, SetsTheDriveState) {
    cullBackFaces = GetParam();
    glClearStencil(5);
    glMatrixMode(GL_PROJECTION);
    delete light;
    light = new Light({1, 2, 3});
    light->enable();

    setupDriveGlState();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_CULL_FACE)), GetParam());
    GLint cullMode = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    EXPECT_EQ(cullMode, GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    GLint stencilClear = -1, shadeModel = 0, matrixMode = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClear);
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(stencilClear, 0);
    EXPECT_EQ(shadeModel, GL_SMOOTH);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    expectLightAt(0, 30, 0);
    EXPECT_TRUE(glIsTexture(blurTexture));
}

INSTANTIATE_TEST_SUITE_P(CullFlag, DriveGlStateTest, ::testing::Bool());

// Start-up in the asset pack: the title light, the title screen, and the flat title state. The
// music may fail without a sound device; the program goes on either way.
TEST_F(EntryGlTest, InitApplicationSetsTheTitleState) {
    testsupport::ScopedWorkDir inPack(testsupport::packDir());
    testsupport::ReportCapture reports;
    const std::string outputPath = testsupport::makeScratchDir("entry_init") + "/stdout.txt";
    {
        testsupport::StdoutToFile out(outputPath);
        show::start();
    }
    ASSERT_NE(titleScreen, nullptr);
    expectLightAt(-55, -55, 50);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_SMOOTH);
    EXPECT_EQ(reports.count("Error"), 0u) << testsupport::readFile(outputPath);
}

} // namespace
