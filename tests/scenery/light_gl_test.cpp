// tests/scenery/light_gl_test.cpp -- GL_LIGHT0 as the light sets it.
#include "scenery/light.h"

#include <GL/gl.h>

#include <cstring>

#include "tests/support/gl_context.h"

namespace {

class LightTest : public testsupport::GlTest {
protected:
    // A quad over the whole view with the given normal, lit white material, no global ambient.
    testsupport::Rgba litQuad(float normalY) {
        // OpenGL's default global ambient is 0.2, which would keep a face turned away from the
        // light from reading 0.
        const GLfloat black[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        glEnable(GL_LIGHTING);
        // Lets glColor set the material's ambient and diffuse; the default diffuse of 0.8 would
        // cap the lit quad below 255.
        glEnable(GL_COLOR_MATERIAL);
        glColor3f(1, 1, 1);
        // Grey matches neither expected value, so a quad that was not drawn fails both cases.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glNormal3f(0, normalY, 0);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        return testsupport::readPixel(128, 128);
    }
};

struct Case {
    const char* name;
    float normalY;
    int expected;
};

class LightFacingTest : public LightTest, public ::testing::WithParamInterface<Case> {};

// From (0, 30, 0) the light shines straight down: full white on +y faces, nothing on -y faces.
TEST_P(LightFacingTest, LightsOnlyFacesTowardsIt) {
    // The temporary is gone after this statement; the light stays set in the context's state,
    // which litQuad then draws with.
    Light({0, 30, 0}).enable();
    const testsupport::Rgba pixel = litQuad(GetParam().normalY);
    EXPECT_EQ(pixel.r, GetParam().expected);
    EXPECT_EQ(pixel.g, GetParam().expected);
    EXPECT_EQ(pixel.b, GetParam().expected);
}

// Diffuse light scales with the cosine between normal and light direction: 1 gives 255, while -1
// is clamped to 0.
const Case cases[] = {{"FacingUp", 1, 255}, {"FacingDown", -1, 0}};
INSTANTIATE_TEST_SUITE_P(Table, LightFacingTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

struct LightState {
    GLfloat values[4][4];
    bool operator==(const LightState& other) const { return std::memcmp(values, other.values, sizeof values) == 0; }
};

LightState readLight() {
    LightState state;
    // This order fixes the first index of values: 0 ambient, 1 diffuse, 2 specular, 3 position.
    const GLenum names[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION};
    for (int i = 0; i < 4; ++i)
        glGetLightfv(GL_LIGHT0, names[i], state.values[i]);
    return state;
}

TEST_F(LightTest, SendsItsValuesAndEnablingTwiceChangesNothing) {
    const Light light({-55, -55, 50});
    light.enable();
    const LightState once = readLight();
    light.enable();
    EXPECT_TRUE(readLight() == once);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    // A w of 0 makes the light directional. OpenGL stores the position transformed by the
    // modelview matrix current when it was set, so this match needs that matrix to leave the
    // vector unchanged.
    const GLfloat expectedPosition[4] = {-55, -55, 50, 0};
    EXPECT_EQ(std::memcmp(once.values[3], expectedPosition, sizeof expectedPosition), 0);
    EXPECT_EQ(once.values[0][0], 0);
    EXPECT_EQ(once.values[1][1], 1);
    // GL_LIGHT0 starts with a white specular, so a 0 here shows the value was really sent.
    EXPECT_EQ(once.values[2][2], 0);
}

}  // namespace
