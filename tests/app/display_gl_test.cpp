// tests/app/display_gl_test.cpp -- the drive frame's shadow darkening pass.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "app/display.h"
#include "tests/support/gl_context.h"

namespace {

struct Shade {
    uint8_t r, g, b;
};

constexpr Shade sceneColor = {200, 100, 50};
constexpr Shade darkened = {40, 20, 10};  // 20% of the scene colour

void quad(float left, float bottom, float right, float top, float depth) {
    glBegin(GL_QUADS);
    glVertex3f(left, bottom, depth);
    glVertex3f(right, bottom, depth);
    glVertex3f(right, top, depth);
    glVertex3f(left, top, depth);
    glEnd();
}

// A frame as the actors leave it: the left half marked in the stencil buffer (in shadow), the
// upper left quarter holding something nearer than the middle of the depth range.
class ShadowDarkeningTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glClearColor(sceneColor.r / 255.0f, sceneColor.g / 255.0f, sceneColor.b / 255.0f, 1.0f);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);

        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        quad(-1, -1, 0, 1, 0.5f);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glDisable(GL_STENCIL_TEST);

        glColor3ub(sceneColor.r, sceneColor.g, sceneColor.b);
        quad(-1, 0, 0, 1, -0.6f);  // depth 0.2

        // The drive's state around the pass, which the pass must leave as it found it.
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glLoadIdentity();
        glTranslatef(3, 4, -5);
        stencilBefore = testsupport::readStencil(viewWidth, viewHeight);
        drawShadowDarkening();
    }

    std::vector<uint8_t> stencilBefore;
};

TEST_F(ShadowDarkeningTest, LeavesStencilAndStateAsItFoundThem) {
    EXPECT_TRUE(testsupport::readStencil(viewWidth, viewHeight) == stencilBefore);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 3.0f);
    EXPECT_EQ(modelview[13], 4.0f);
    EXPECT_EQ(modelview[14], -5.0f);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[0], 1.0f);
    EXPECT_EQ(projection[12], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct RegionCase {
    const char* name;
    int x, y;
    Shade expected;
};

const RegionCase regionCases[] = {
    {"MarkedFarAway", 64, 64, darkened},
    {"UnmarkedBelow", 192, 64, sceneColor},
    {"UnmarkedAbove", 192, 192, sceneColor},
    {"MarkedButNearer", 64, 192, sceneColor},
};

class ShadowDarkeningRegionTest : public ShadowDarkeningTest,
                                  public ::testing::WithParamInterface<RegionCase> {};

TEST_P(ShadowDarkeningRegionTest, DarkensOnlyMarkedPixelsBehindTheMiddleDepth) {
    const RegionCase& c = GetParam();
    const testsupport::Rgba pixel = testsupport::readPixel(c.x, c.y);
    EXPECT_NEAR(pixel.r, c.expected.r, 2);
    EXPECT_NEAR(pixel.g, c.expected.g, 2);
    EXPECT_NEAR(pixel.b, c.expected.b, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ShadowDarkeningRegionTest, ::testing::ValuesIn(regionCases),
                         [](const ::testing::TestParamInfo<RegionCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
