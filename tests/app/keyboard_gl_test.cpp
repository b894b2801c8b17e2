// tests/app/keyboard_gl_test.cpp -- a key press with its GL effects: face culling at once,
// key l of teaser, and Escape's end-screen state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "app/blur_settings.h"
#include "app/globals.h"
#include "app/show.h"
#include "scenery/light.h"
#include "screens/end_screen.h"
#include "tests/support/gl_context.h"
#include "tests/support/report_capture.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/test_paths.h"

namespace {

class KeyboardGlTest : public testsupport::GlTest {
protected:
    void TearDown() override {
        resetProgramState();
        GlTest::TearDown();
    }
    // Presses `key` and gives what it printed.
    std::string pressAndRead(unsigned char key) {
        const std::string path = testsupport::makeScratchDir("keyboard_gl_output") + "/stdout.txt";
        {
            testsupport::StdoutToFile out(path);
            pressKey(key);
        }
        return testsupport::readFile(path);
    }
};

// b switches culling in GL at once, on any screen; the title screen has it off while the flag is on.
TEST_F(KeyboardGlTest, BSwitchesCullingAtOnce) {
    glDisable(GL_CULL_FACE);
    cullBackFaces = true;
    pressKey('b');
    EXPECT_FALSE(cullBackFaces);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    pressKey('B');
    EXPECT_TRUE(cullBackFaces);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// The test programs link teaser's variant: l steps the capture rate and prints it, no newline.
TEST_F(KeyboardGlTest, LInTeaserWrapsAt490AndPrintsTheRate) {
    blurCaptureRate = 490;
    EXPECT_EQ(pressAndRead('l'), "0");
    EXPECT_EQ(blurCaptureRate, 0);
    EXPECT_EQ(pressAndRead('L'), "10");
    EXPECT_EQ(blurCaptureRate, 10);
}

// Escape: the modelview reset before the new light (so it lies in eye coordinates), a fresh end
// screen replacing an earlier one, the end-screen GL state, then End.
TEST_F(KeyboardGlTest, EscapeBuildsTheEndScreen) {
    testsupport::ScopedWorkDir inPack(testsupport::packDir());
    testsupport::ReportCapture reports;
    screenState = Drive;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(90, 0, 0, 1);

    pressKey(show::escapeKey);
    ASSERT_EQ(screenState, End);
    ASSERT_NE(endScreen, nullptr);
    ASSERT_NE(light, nullptr);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], -55);
    EXPECT_FLOAT_EQ(position[1], -55);
    EXPECT_FLOAT_EQ(position[2], 50);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f);

    const EndScreen* first = endScreen;
    pressKey(show::escapeKey);
    EXPECT_EQ(screenState, End);
    EXPECT_NE(endScreen, first);
}

} // namespace
