// tests/screens/text_model_gl_test.cpp -- the text model's fly-in, and its drawing in eye space.
#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

#include "screens/text_model.h"
#include "tests/screens/screen_fixtures.h"
#include "tests/support/gl_context.h"
#include "tests/support/test_paths.h"

namespace {

using screenfixtures::Color;

// Checks how a text model moves along its flight and where it then appears on screen. The first
// group runs a table of flights without a model file and compares the position after every step
// with a straight line from start to target. The second group draws a flat square from a scratch
// folder and reads pixels back, so that placement, the caller's matrix and the caller's texture
// can be judged. In both groups step() alone moves the text, while draw() shows it where it
// stands.
struct FlyInCase {
    const char* name;
    double sx, sy, ex, ey;
    int steps;
    double restX, restY;  // the last sample: one step short of the target
};

// The rest position is start + (target - start) * (steps - 1) / steps. For the first row that is
// -100 + 65 * 49 / 50 = -36.3, not -35. The last row has equal start and target: it never moves,
// yet counts as flying for its 70 steps.
const FlyInCase flyInCases[] = {
    {"ComingSoon", -100, 10, -35, 10, 50, -36.3, 10},
    {"Label", 50, -12, -15, -12, 70, 50 - 65.0 * 69 / 70, -12},
    {"FallingTitle", -12, 50, -12, 19.5, 50, -12, 50 - 30.5 * 49 / 50},
    {"StandingText", -25, -30, -25, -30, 70, -25, -30},
};

class TextModelFlyInTest : public testsupport::GlTest, public ::testing::WithParamInterface<FlyInCase> {};

TEST_P(TextModelFlyInTest, ShowsEverySampleOnceAndRestsOnTheLast) {
    const FlyInCase& c = GetParam();
    // No file: an empty model that still flies.
    const std::string missing = testsupport::makeScratchDir("text_model_fly_in") + "/none.3DS";
    // Start and target both have z = 0, which is why the table has no z and the loop expects 0
    // throughout.
    TextModel text(missing.c_str(), c.sx, c.sy, 0, c.ex, c.ey, 0, c.steps);
    EXPECT_TRUE(text.isAnimating());
    EXPECT_FLOAT_EQ(text.position.x, static_cast<float>(c.sx));
    EXPECT_FLOAT_EQ(text.position.y, static_cast<float>(c.sy));

    // Step k shows sample k - 1; steps 1 .. steps - 1 keep the text flying.
    for (int k = 1; k < c.steps; ++k) {
        text.step();
        ASSERT_TRUE(text.isAnimating()) << "step " << k;
        // The first step gives t = 0, so it shows the start position again instead of moving off
        // it.
        const double t = static_cast<double>(k - 1) / c.steps;
        ASSERT_NEAR(text.position.x, c.sx + t * (c.ex - c.sx), 1e-4) << "step " << k;
        ASSERT_NEAR(text.position.y, c.sy + t * (c.ey - c.sy), 1e-4) << "step " << k;
        ASSERT_FLOAT_EQ(text.position.z, 0.0f);
    }
    // Step number `steps` shows sample steps - 1 and ends the flight in the same call.
    text.step();
    EXPECT_FALSE(text.isAnimating());
    EXPECT_NEAR(text.position.x, c.restX, 1e-4);
    EXPECT_NEAR(text.position.y, c.restY, 1e-4);

    const Vec3 rest = text.position;
    // Further steps must change nothing, so a caller may go on stepping a text that has arrived.
    // The comparison is exact because no new position should be computed.
    for (int extra = 0; extra < 3; ++extra) {
        text.step();
        EXPECT_FALSE(text.isAnimating());
        EXPECT_EQ(text.position.x, rest.x);
        EXPECT_EQ(text.position.y, rest.y);
        EXPECT_EQ(text.position.z, rest.z);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TextModelFlyInTest, ::testing::ValuesIn(flyInCases),
                         [](const ::testing::TestParamInfo<FlyInCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so the table's names must keep to that.
                             return std::string(p.param.name);
                         });

// A 50-unit square text at (-5, -5): scaled by 0.2 it covers eye x and y -5 .. 5 at depth -50,
// the middle tenth of a 90-degree view.
constexpr Color inkColor = {200, 30, 90};
constexpr float squareSide = 50.0f;

class TextModelDrawTest : public testsupport::GlTest {
protected:
    // Lighting and texturing are off so that the ink colour reaches the pixels unchanged. The
    // matrix mode is left at GL_MODELVIEW, which the tests' own glLoadIdentity and glTranslatef
    // calls rely on.
    void SetUp() override {
        GlTest::SetUp();
        dir = testsupport::makeScratchDir("text_model_draw");
        ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/square.3DS", squareSide, inkColor));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 10.0, 800.0);
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
    }

    // Reads back the whole view, so two drawings can be compared byte for byte and not just at a
    // few sample points.
    std::vector<uint8_t> frame() {
        std::vector<uint8_t> rgba(static_cast<size_t>(viewWidth) * viewHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    std::string dir;
};

// Allows a difference of 2 per channel either way, for rounding in GL; alpha is ignored.
bool near(testsupport::Rgba pixel, Color color) {
    auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(pixel.r, color.r) && close(pixel.g, color.g) && close(pixel.b, color.b);
}

TEST_F(TextModelDrawTest, PlacedInEyeSpaceWhateverTheCallersMatrix) {
    const std::string path = dir + "/models/schrift/square.3DS";
    // Start and target are the same, so the square stands at (-5, -5) without a single step.
    TextModel text(path.c_str(), -5, -5, 0, -5, -5, 0, 10);

    struct CallerMatrix {
        const char* name;
        float translate[3];
        float angle;
    };
    // The identity has to stay first: its picture becomes the reference for the other rows.
    const CallerMatrix callers[] = {
        {"identity", {0, 0, 0}, 0},
        {"camera far off", {300, -40, -900}, 0},
        {"turned camera", {-20, 5, 10}, 75},
    };
    std::vector<uint8_t> reference;
    for (const CallerMatrix& caller : callers) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(caller.translate[0], caller.translate[1], caller.translate[2]);
        glRotatef(caller.angle, 0.3f, 1.0f, 0.2f);
        float before[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        text.draw();
        float after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(before[i], after[i]) << caller.name << ": the caller's matrix is restored";

        // The square's middle is ink, the window around it is untouched.
        EXPECT_TRUE(near(testsupport::readPixel(viewWidth / 2, viewHeight / 2), inkColor)) << caller.name;
        const Color clear = {0, 0, 0};
        // 25 pixels from the middle is nearly 10 eye units, well outside the square, which ends 5
        // units from it.
        EXPECT_TRUE(near(testsupport::readPixel(viewWidth / 2 - 25, viewHeight / 2), clear)) << caller.name;
        EXPECT_TRUE(near(testsupport::readPixel(viewWidth / 2, viewHeight / 2 + 25), clear)) << caller.name;
        // Empty only on the first pass; later passes must reproduce that picture exactly.
        if (reference.empty())
            reference = frame();
        else
            EXPECT_TRUE(frame() == reference) << caller.name << " draws elsewhere than the identity";
    }
}

TEST_F(TextModelDrawTest, FollowsItsPositionAlongTheFlight) {
    // From eye x -45 to the middle: the first sample lies at the left edge, the last in the middle.
    const std::string path = dir + "/models/schrift/square.3DS";
    // The target lies beyond the middle because the text rests one step short of it. The way is 40
    // + 40 / 9 = 44.44 units, and nine tenths of that is 40, so the last sample is x = -5.
    TextModel text(path.c_str(), -45, -5, 0, -5 + 40.0 / 9, -5, 0, 10);
    text.step();
    glClear(GL_COLOR_BUFFER_BIT);
    text.draw();
    // Pixel 15 is about eye x -44, inside the square while it covers -45 .. -35.
    EXPECT_TRUE(near(testsupport::readPixel(15, viewHeight / 2), inkColor));
    EXPECT_TRUE(near(testsupport::readPixel(viewWidth / 2, viewHeight / 2), {0, 0, 0}));
    while (text.isAnimating())
        text.step();
    glClear(GL_COLOR_BUFFER_BIT);
    text.draw();
    EXPECT_TRUE(near(testsupport::readPixel(15, viewHeight / 2), {0, 0, 0}));
    EXPECT_TRUE(near(testsupport::readPixel(viewWidth / 2, viewHeight / 2), inkColor));
}

TEST_F(TextModelDrawTest, TexturedTextTakesTheTextureBoundByTheCaller) {
    // The text model has no texture table: its list enables texturing and binds nothing.
    ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/textured.3DS", squareSide, {255, 255, 255},
                                                "unused.bmp"));
    const std::string path = dir + "/models/schrift/textured.3DS";
    TextModel text(path.c_str(), -5, -5, 0, -5, -5, 0, 10);

    constexpr Color texel = {30, 200, 60};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t pixel[3] = {texel.r, texel.g, texel.b};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mipmaps. With only level 0 given, the texture would be
    // incomplete and GL would draw as if texturing were off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glClear(GL_COLOR_BUFFER_BIT);
    // SetUp turned texturing off, so the texel can only show if the draw turns it on itself.
    text.draw();
    EXPECT_TRUE(near(testsupport::readPixel(viewWidth / 2, viewHeight / 2), texel));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    glDeleteTextures(1, &texture);
}

}  // namespace
