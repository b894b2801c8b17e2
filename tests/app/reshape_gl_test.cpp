// tests/app/reshape_gl_test.cpp -- a new window size: viewport, window size, and the projection
// with its aspect and planes by screen state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/reshape.h"
#include "app/globals.h"
#include "tests/support/gl_context.h"

namespace {

// Filled by position, both in readProjection and in the case table, so the order aspect, near, far
// must hold in all three places.
struct Projection {
    double aspect, nearPlane, farPlane;
};

// Reads aspect, near and far back from a perspective matrix (column-major).
Projection readProjection() {
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // A perspective matrix has m[10] = (far + near) / (near - far) and m[14] = 2 * far * near /
    // (near - far). For planes 10 and 800 that is -1.0253 and -20.253: dividing by -2.0253 gives
    // 10, by -0.0253 gives 800. The far plane divides by a difference close to zero, which
    // magnifies rounding, so the test allows it a wider tolerance.
    return {m[5] / m[0], m[14] / (m[10] - 1.0), m[14] / (m[10] + 1.0)};
}

// Takes the name of a matrix query such as GL_MODELVIEW_MATRIX, not a matrix mode. Elements 0, 5,
// 10 and 15 form the diagonal, and the comparison is exact.
bool isIdentity(GLenum which) {
    GLdouble m[16];
    glGetDoublev(which, m);
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0))
            return false;
    return true;
}

class ReshapeGlTest : public testsupport::GlTest {
protected:
    void TearDown() override {
        // screenState and the window size are globals that the tests change; without this they
        // would carry over into the next test.
        resetProgramState();
        GlTest::TearDown();
    }
};

struct ReshapeCase {
    const char* name;
    ScreenState state;
    int width, height;
    Projection expected;
};
const ReshapeCase reshapeCases[] = {
    {"Title800x600", Title, 800, 600, {1.0, 10.0, 800.0}},
    {"Title1920x800", Title, 1920, 800, {2.0, 10.0, 800.0}},
    {"TitleTaller", Title, 600, 800, {1.0, 10.0, 800.0}},
    {"Drive800x600", Drive, 800, 600, {1.0, 1.0, 10000.0}},
    {"Drive1024x768", Drive, 1024, 768, {1.0, 1.0, 10000.0}},
    {"Loading1920x800", LoadingFirst, 1920, 800, {2.0, 1.0, 10000.0}},
    {"EndTaller", End, 300, 900, {1.0, 1.0, 10000.0}},
};

class ReshapeProjectionTest : public ReshapeGlTest, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(ReshapeProjectionTest, SetsViewportSizeAndProjection) {
    const ReshapeCase& c = GetParam();
    screenState = c.state;
    glMatrixMode(GL_MODELVIEW);
    // Moves the modelview matrix off the identity, so that the identity check at the end proves
    // applyWindowSize reset it.
    glTranslatef(1, 2, 3);
    applyWindowSize(c.width, c.height);

    EXPECT_EQ(windowWidth, c.width);
    EXPECT_EQ(windowHeight, c.height);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.height);

    const Projection p = readProjection();
    EXPECT_NEAR(p.aspect, c.expected.aspect, 1e-9);
    EXPECT_NEAR(p.nearPlane, c.expected.nearPlane, 1e-6 * c.expected.nearPlane);
    EXPECT_NEAR(p.farPlane, c.expected.farPlane, 1e-4 * c.expected.farPlane);
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[5], 1.0, 1e-9); // 90 degrees: cot(45) = 1

    // applyWindowSize leaves the modelview matrix current, at the identity.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(isIdentity(GL_MODELVIEW_MATRIX));
}

INSTANTIATE_TEST_SUITE_P(Table, ReshapeProjectionTest, ::testing::ValuesIn(reshapeCases),
                         [](const ::testing::TestParamInfo<ReshapeCase>& p) {
                             return std::string(p.param.name);
                         });

// A height of 0 leaves the identity projection, whatever was there before.
TEST_F(ReshapeGlTest, HeightZeroLeavesIdentityProjection) {
    // A usable size first, so that the identity found after height 0 cannot be left over from a
    // fresh context.
    applyWindowSize(800, 600);
    ASSERT_FALSE(isIdentity(GL_PROJECTION_MATRIX));
    applyWindowSize(800, 0);
    EXPECT_TRUE(isIdentity(GL_PROJECTION_MATRIX));
    EXPECT_EQ(windowHeight, 0);
}

} // namespace
