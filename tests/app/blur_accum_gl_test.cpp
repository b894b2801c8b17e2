// tests/app/blur_accum_gl_test.cpp -- teaser_accum's accumulation blur in a window with the
// program's own display mode (accumulation buffer), under an Xvfb the test starts itself.
//
// Mesa (llvmpipe under Xvfb) makes every window framebuffer sRGB-capable whenever the sRGB
// framebuffer extension is offered, whatever the visual (all accumulation visuals there report
// GL_FRAMEBUFFER_SRGB_CAPABLE_EXT 1, also those whose GLX config says it is not), and its
// accumulation operations read and write the colour buffer through that sRGB format even with
// GL_FRAMEBUFFER_SRGB off. So no visual blends 8-bit values plainly there: 200 x 0.5 gives 146.
// The expected pixels are derived from the same rule the context reports: on an sRGB-capable
// framebuffer the weights apply to linear light, else to the stored values.
#include <GL/freeglut.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/blur.h"
#include "record/private_display.h"

namespace {

constexpr unsigned accumDisplayMode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL | GLUT_ACCUM;

struct Rgb {
    double r, g, b;
};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double l) { return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }

// One window for the whole suite: GLUT can be initialised once per process.
class AccumWindow {
public:
    bool open() {
        // A private X server, never the test command's: the window tests draw there at the same
        // time, and a window of theirs over this one would leave its pixels undefined.
        std::string error;
        if (!record::startXvfb({"-screen", "0", "320x240x24", "-nolisten", "tcp"}, xvfb, error))
            return false;
        setenv("DISPLAY", xvfb.display.c_str(), 1);
        int argc = 1;
        char name[] = "blur_accum_gl_test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(accumDisplayMode);
        glutInitWindowSize(64, 64);
        window = glutCreateWindow("accum");
        return window != 0;
    }
    void close() {
        if (window) {
            glutDestroyWindow(window);
            glutExit();
        }
        window = 0;
        record::stopXvfb(xvfb);
    }

private:
    int window = 0;
    record::XServer xvfb;
};

AccumWindow accumWindow;

struct Case {
    const char* name;
    float factor;
    Rgb previous, next;  // the two frames, 0 to 255
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case cases[] = {
    {"Default", 0.6f, {200, 0, 100}, {0, 255, 50}},
    {"Weakest", 0.1f, {255, 128, 0}, {0, 64, 255}},
    {"Strongest", 0.8f, {40, 220, 180}, {250, 10, 90}},
};

class AccumBlurTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { opened = accumWindow.open(); }
    static void TearDownTestSuite() { accumWindow.close(); }

    void SetUp() override {
        ASSERT_TRUE(opened) << "no window with an accumulation buffer";
        GLint accumBits = 0;
        glGetIntegerv(GL_ACCUM_RED_BITS, &accumBits);
        ASSERT_GT(accumBits, 0);
        GLint srgb = 0;
        glGetIntegerv(GL_FRAMEBUFFER_SRGB_CAPABLE_EXT, &srgb);
        glGetError();  // the query is an error where the extension is missing: plain values then
        linearLight = srgb == 1;
    }

    void showFrame(const Rgb& c) {
        glClearColor(static_cast<float>(c.r / 255), static_cast<float>(c.g / 255),
                     static_cast<float>(c.b / 255), 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Rgb readFrame() {
        unsigned char p[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    // The accumulation as the colour buffer stores values: linear light or the 8-bit value.
    double decode(double c) const { return linearLight ? toLinear(c / 255) : c / 255; }
    double encode(double a) const { return 255 * (linearLight ? fromLinear(a) : a); }

    static bool opened;
    bool linearLight = false;
};

bool AccumBlurTest::opened = false;

TEST_P(AccumBlurTest, HoldsFactorTimesPreviousPlusTheRestOfTheNewFrame) {
    const Case& c = GetParam();
    // Whatever the buffer held before the drive is cleared away by the drive's setup.
    showFrame({255, 255, 255});
    glAccum(GL_LOAD, 1.0f);
    clearAccumulation();
    const double f = c.factor;
    const double first[3] = {(1 - f) * decode(c.previous.r), (1 - f) * decode(c.previous.g),
                             (1 - f) * decode(c.previous.b)};
    showFrame(c.previous);
    accumulateBlur(c.factor);
    const Rgb shownFirst = readFrame();
    EXPECT_NEAR(shownFirst.r, encode(first[0]), 1.01);
    EXPECT_NEAR(shownFirst.g, encode(first[1]), 1.01);
    EXPECT_NEAR(shownFirst.b, encode(first[2]), 1.01);
    showFrame(c.next);
    accumulateBlur(c.factor);
    const Rgb shown = readFrame();
    EXPECT_NEAR(shown.r, encode(f * first[0] + (1 - f) * decode(c.next.r)), 1.01);
    EXPECT_NEAR(shown.g, encode(f * first[1] + (1 - f) * decode(c.next.g)), 1.01);
    EXPECT_NEAR(shown.b, encode(f * first[2] + (1 - f) * decode(c.next.b)), 1.01);
}

INSTANTIATE_TEST_SUITE_P(Table, AccumBlurTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
