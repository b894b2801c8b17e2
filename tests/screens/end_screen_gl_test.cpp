// tests/screens/end_screen_gl_test.cpp -- the end screen: two texts one after the other, the hold
// and the exit.
#include <GL/gl.h>
#include <GL/glu.h>

#include <chrono>
#include <memory>
#include <string>

#include "scenery/light.h"
#include "screens/end_screen.h"
#include "screens/text_model.h"
#include "tests/screens/screen_fixtures.h"
#include "tests/support/gl_context.h"
#include "tests/support/test_paths.h"

namespace {

using screenfixtures::Color;

constexpr Color inkColor = {250, 250, 250};
constexpr int endFlightFrames = 50 + 70;

bool near(testsupport::Rgba pixel, Color color) {
    auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(pixel.r, color.r) && close(pixel.g, color.g) && close(pixel.b, color.b);
}

// Eye x and y at depth -50 to a pixel of the 256 x 256 view (the view spans -50 .. 50).
testsupport::Rgba eyePixel(double x, double y) {
    return testsupport::readPixel(static_cast<int>((x + 50) * 2.56), static_cast<int>((y + 50) * 2.56));
}

class EndScreenTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        const std::string dir = testsupport::makeScratchDir("end_screen");
        ASSERT_TRUE(screenfixtures::writePicture(dir));
        ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/comingsoon.3DS", 50, inkColor));
        ASSERT_TRUE(screenfixtures::writeSquareText(dir, "schrift/ss04.3DS", 50, inkColor));
        workDir = std::make_unique<testsupport::ScopedWorkDir>(dir);
        // The end screen's GL state: a light in eye space, unlit picture, lit texts.
        screenfixtures::setScreenGlState(screenLight);
    }
    void TearDown() override {
        workDir.reset();
        GlTest::TearDown();
    }

    void frame(EndScreen& screen) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
        screen.runFrame();
    }

    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
    Light screenLight{Vec3{-55, -55, 50}};
};

TEST_F(EndScreenTest, SecondTextWaitsAtItsStartWhileTheFirstFlies) {
    EndScreen screen;
    for (int f = 1; f <= 50; ++f) {
        frame(screen);
        ASSERT_EQ(screen.comingSoonText->isAnimating(), f < 50) << "frame " << f;
        ASSERT_TRUE(screen.labelText->isAnimating()) << "frame " << f;
        ASSERT_EQ(screen.labelText->position.x, 50.0f) << "frame " << f;
        ASSERT_EQ(screen.labelText->position.y, -12.0f) << "frame " << f;
    }
    EXPECT_NEAR(screen.comingSoonText->position.x, -36.3, 1e-4);
    for (int f = 51; f <= endFlightFrames; ++f) {
        frame(screen);
        ASSERT_EQ(screen.labelText->isAnimating(), f < endFlightFrames) << "frame " << f;
    }
    EXPECT_NEAR(screen.labelText->position.x, 50 - 65.0 * 69 / 70, 1e-4);
    EXPECT_NEAR(screen.labelText->position.y, -12, 1e-4);

    // The last frame shows the picture over the whole view and both texts at rest.
    EXPECT_TRUE(near(testsupport::readPixel(0, 0), screenfixtures::pictureColor));
    EXPECT_TRUE(near(testsupport::readPixel(viewWidth - 1, viewHeight - 1), screenfixtures::pictureColor));
    EXPECT_FALSE(near(eyePixel(-31.3, 15), screenfixtures::pictureColor)) << "first text at rest";
    EXPECT_FALSE(near(eyePixel(-9.1, -7), screenfixtures::pictureColor)) << "second text at rest";
}

// The wait handed in (the loader's end, in the program) runs after the hold, before the exit.
std::string beforeExitMarker;
void writeBeforeExitMarker() { testsupport::writeFile(beforeExitMarker, "ran\n"); }

// Escape on the end screen builds a new one: the old one's picture and lists must go, or each
// Escape keeps its GL memory until the program ends.
TEST_F(EndScreenTest, AReplacedEndScreenReleasesItsPictureAndLists) {
    auto screen = std::make_unique<EndScreen>();
    frame(*screen);
    const GLuint picture = screen->textures[1];
    const GLuint lists[] = {screen->comingSoonText->displayList, screen->labelText->displayList};
    ASSERT_TRUE(glIsTexture(picture));
    for (GLuint list : lists)
        ASSERT_TRUE(glIsList(list));
    screen.reset();
    EXPECT_FALSE(glIsTexture(picture));
    for (GLuint list : lists)
        EXPECT_FALSE(glIsList(list)) << "list " << list;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EndScreenTest, HoldsTheLastPictureFiveSecondsThenExitsWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    beforeExitMarker = testsupport::makeScratchDir("end_screen_wait") + "/marker";
    EndScreen screen(writeBeforeExitMarker);
    for (int f = 1; f <= endFlightFrames; ++f)
        frame(screen);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(frame(screen), ::testing::ExitedWithCode(0), "");
    // The child runs this test again up to here, then holds for five seconds.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(5000));
    EXPECT_LT(elapsed, std::chrono::seconds(30));
    EXPECT_EQ(testsupport::readFile(beforeExitMarker), "ran\n") << "the wait it was given did not run";
}

}  // namespace
