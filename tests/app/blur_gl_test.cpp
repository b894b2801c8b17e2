// tests/app/blur_gl_test.cpp -- the teaser's feedback blur in a real context: captures, the layer,
// the feedback of the previous picture and a window smaller than the texture.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/blur.h"
#include "app/blur_settings.h"
#include "app/globals.h"
#include "app/variant.h"
#include "platform/clock.h"
#include "tests/support/gl_context.h"

namespace {

// Each test fills the frame with a known colour, lets the blur capture it into a texture, then
// compares texels or frame pixels with values worked out by hand. The captures take an explicit
// time in seconds, except in the first test, which goes through the program's clock. Captures
// build on each other: the time and picture of one decide whether the next is due and what it
// blends in. A capture clears the frame, so a colour still standing there shows that none took
// place.
struct Rgb {
    int r, g, b;
};

// The blur texture as RGB bytes, with its side.
std::vector<uint8_t> readBlurTexture(int& side) {
    // The texture stays bound after the read.
    glBindTexture(GL_TEXTURE_2D, blurTexture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A texture that is not square gives -1, which fails the callers' checks of the side.
    side = width == height ? width : -1;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Rows must be packed without padding for the buffer size and for texel(): with the default
    // alignment of 4, a row of two texels would take 8 bytes, not 6.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

Rgb texel(const std::vector<uint8_t>& rgb, int side, int x, int y) {
    // Three bytes a texel, row after row, with no range check: at side 128, texel (127, 127)
    // starts at byte 49149 of 49152.
    const size_t at = (static_cast<size_t>(y) * side + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void expectColour(Rgb actual, Rgb expected, const char* what) {
    // The tolerance of 2 takes up the rounding of values such as 0.9 x 255 = 229.5.
    EXPECT_NEAR(actual.r, expected.r, 2) << what;
    EXPECT_NEAR(actual.g, expected.g, 2) << what;
    EXPECT_NEAR(actual.b, expected.b, 2) << what;
}

Rgb pixel(int x, int y) {
    const testsupport::Rgba p = testsupport::readPixel(x, y);
    return {p.r, p.g, p.b};
}

void clearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);  // what the capture's own clear leaves
}

// The drive's state as the programs set it up: texturing on, a window of the context's size.
class FeedbackBlurTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The reset comes before the window size and setupDrive(), so that it cannot undo them.
        resetProgramState();
        windowWidth = viewWidth;
        windowHeight = viewHeight;
        glEnable(GL_TEXTURE_2D);
        variant::setupDrive();
    }
};

TEST_F(FeedbackBlurTest, FirstDriveFrameCapturesAndTheLayerShowsIt) {
    // The clock counts from the program's start; the first capture needs more than 1/50 s of it.
    while (platform::milliseconds() < 100)
        platform::sleepMilliseconds(10);
    clearTo(1, 0, 0);
    variant::beforeScene();
    EXPECT_GT(lastBlurCaptureTime, 0.0f);
    // The capture cleared the frame and holds the red picture.
    expectColour(pixel(10, 10), {0, 0, 0}, "frame after the capture");
    int side = 0;
    const std::vector<uint8_t> picture = readBlurTexture(side);
    ASSERT_EQ(side, 256) << "a 256 x 256 window captures 256 x 256";
    expectColour(texel(picture, side, 0, 0), {255, 0, 0}, "texture corner");
    expectColour(texel(picture, side, 255, 255), {255, 0, 0}, "texture far corner");
    variant::blurLayer();
    expectColour(pixel(128, 128), {230, 0, 0}, "0.9 x the texture over black");
}

TEST_F(FeedbackBlurTest, RateZeroNeverCapturesAgain) {
    clearTo(1, 0, 0);
    // This capture must succeed first, so that there is a time and a red picture for the refused
    // calls to leave alone.
    ASSERT_TRUE(captureBlurLayerIfDue(1.0f));
    blurCaptureRate = nextBlurCaptureRate(490);
    ASSERT_EQ(blurCaptureRate, 0);
    for (float now : {2.0f, 100.0f, 1e6f}) {
        clearTo(0, 1, 0);
        EXPECT_FALSE(captureBlurLayerIfDue(now)) << now;
        expectColour(pixel(10, 10), {0, 255, 0}, "frame untouched");
    }
    EXPECT_EQ(lastBlurCaptureTime, 1.0f);
    int side = 0;
    const std::vector<uint8_t> picture = readBlurTexture(side);
    expectColour(texel(picture, side, 100, 100), {255, 0, 0}, "the last captured picture stays");
}

TEST_F(FeedbackBlurTest, CapturesAtMostOncePerInterval) {
    clearTo(1, 0, 0);
    EXPECT_TRUE(captureBlurLayerIfDue(1.0f));
    clearTo(0, 0, 1);
    // The refused call must not move the capture time: counted from 1.01, the next call at 1.021
    // would come only 0.011 s later and be refused too.
    EXPECT_FALSE(captureBlurLayerIfDue(1.01f));
    expectColour(pixel(10, 10), {0, 0, 255}, "no capture within 1/50 s");
    EXPECT_TRUE(captureBlurLayerIfDue(1.021f));
    EXPECT_EQ(lastBlurCaptureTime, 1.021f);
}

TEST_F(FeedbackBlurTest, LayerDrawsTheTopOfThePictureAtTheTop) {
    clearTo(0, 0, 1);
    // The scissor limits glClear to the upper half, which leaves blue below and green above. It is
    // switched off again before the capture, whose own clear and drawing it would also limit.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, viewHeight / 2, viewWidth, viewHeight / 2);
    clearTo(0, 1, 0);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(captureBlurLayerIfDue(1.0f));
    drawBlurLayer();
    expectColour(pixel(128, 220), {0, 230, 0}, "top half");
    expectColour(pixel(128, 30), {0, 0, 230}, "bottom half");
}

TEST_F(FeedbackBlurTest, CaptureFeedsThePreviousPictureBack) {
    clearTo(1, 0, 0);
    ASSERT_TRUE(captureBlurLayerIfDue(1.0f));
    clearTo(0, 0, 0.5f);
    ASSERT_TRUE(captureBlurLayerIfDue(2.0f));
    int side = 0;
    const std::vector<uint8_t> picture = readBlurTexture(side);
    // Red is 0.9 x 255 from the first picture, blue 0.5 x 255 from the new frame.
    expectColour(texel(picture, side, 128, 128), {230, 0, 128}, "new frame + 0.9 x previous picture");
}

// The capture's scene: an opaque green rectangle over the left half of the captured square, at
// depth 0, nearer than the cleared depth.
void drawGreenLeftHalf() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // With the depth test off, OpenGL would write no depth for the rectangle either.
    glEnable(GL_DEPTH_TEST);
    // glPushAttrib does not save matrices, so the projection needs its own begin and end pair.
    beginOrtho2D(0, 0, windowWidth, windowHeight);
    glColor3f(0, 1, 0);
    glRecti(0, 0, windowWidth / 2, windowHeight);
    endOrtho2D();
    glPopAttrib();
}

TEST_F(FeedbackBlurTest, ThePreviousPictureShowsOnlyWhereTheSceneLeftNothing) {
    clearTo(1, 0, 0);
    ASSERT_TRUE(captureBlurLayerIfDue(1.0f));
    clearTo(0, 0, 0.5f);
    ASSERT_TRUE(captureBlurLayerIfDue(2.0f, drawGreenLeftHalf));
    int side = 0;
    const std::vector<uint8_t> picture = readBlurTexture(side);
    // A quarter of the way across lies inside the green half; any of the previous picture blended
    // in would show as red here.
    expectColour(texel(picture, side, side / 4, side / 2), {0, 255, 0}, "the scene, not blended");
    expectColour(texel(picture, side, 3 * side / 4, side / 2), {230, 0, 128}, "0.9 x previous beside it");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS) << "the capture leaves the depth test as it found it";
}

TEST_F(FeedbackBlurTest, SmallWindowCapturesTheLargestSquareItHolds) {
    windowHeight = 200;  // a 256 x 200 window: the 128 square is the largest power of two inside
    // Changing the window variables does not touch OpenGL's viewport, so it is set to match by
    // hand.
    glViewport(0, 0, windowWidth, windowHeight);
    clearTo(1, 1, 0);
    ASSERT_TRUE(captureBlurLayerIfDue(1.0f));
    int side = 0;
    const std::vector<uint8_t> picture = readBlurTexture(side);
    ASSERT_EQ(side, 128);
    expectColour(texel(picture, side, 127, 127), {255, 255, 0}, "whole square from inside the frame");
    GLint viewport[4];
    // The capture must hand back the window's viewport, not one the size of its 128 square.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 256);
    EXPECT_EQ(viewport[3], 200);
    drawBlurLayer();
    // This pixel lies outside the 128 square, so it is yellow only if the layer stretches the
    // picture over the window.
    expectColour(pixel(250, 195), {230, 230, 0}, "the layer covers the whole window");
}

}  // namespace
