// tests/gl11/scenes_test.cpp -- each small scene of tests/gl11/scenes.h drawn by the desktop OpenGL
// of the native programs and by gl11 over OpenGL ES 3 (both Mesa), compared pixel for pixel.
//
// The desktop side draws in a window with the programs' display mode (an accumulation buffer
// exists only in a GLX visual), under an Xvfb of the test's own.
// The gl11 side draws in an OpenGL ES 3 context from Mesa's surfaceless EGL. One thread has one
// current context at a time: the window's is released while gl11 draws.
//
// The text scene hands gl11 the glyphs of GLUT's own 18-pixel Helvetica, read back from the
// window, so that both draw the same bitmaps and only their placement is compared.
// gtest before Xlib, whose macros (None, Bool) would rename gtest's own names.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl11/gl11.h"
#include "record/frame_pictures.h"
#include "record/private_display.h"
#include "tests/gl11/scenes.h"
#include "tests/support/gles_context.h"
#include "tests/support/test_paths.h"

namespace {

constexpr unsigned windowDisplayMode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL | GLUT_ACCUM;

// The programs' window, opened once per process (GLUT can be initialised once).
class DesktopWindow {
public:
    bool open() {
        // A private X server, never the test command's: the window tests draw there at the same
        // time, and a window of theirs over this one would leave its pixels undefined.
        std::string error;
        if (!record::startXvfb({"-screen", "0", "320x240x24", "+extension", "GLX", "-nolisten", "tcp"}, xvfb, error))
            return false;
        setenv("DISPLAY", xvfb.display.c_str(), 1);
        int argc = 1;
        char name[] = "test_gl11_scenes";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(windowDisplayMode);
        glutInitWindowSize(scenes::width, scenes::height);
        window = glutCreateWindow("scenes");
        display = glXGetCurrentDisplay();
        drawable = glXGetCurrentDrawable();
        context = glXGetCurrentContext();
        return window != 0 && context != nullptr;
    }
    bool makeCurrent() { return glXMakeCurrent(display, drawable, context) == True; }
    void release() { glXMakeCurrent(display, None, nullptr); }
    void close() {
        if (window) {
            makeCurrent();
            glutDestroyWindow(window);
            glutExit();
        }
        window = 0;
        record::stopXvfb(xvfb);
    }

private:
    int window = 0;
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    GLXContext context = nullptr;
    record::XServer xvfb;
};

DesktopWindow desktopWindow;
bool desktopOpened = false;

// GLUT's 18-pixel Helvetica as a font for gl11: each character drawn alone in white on black at a
// raster position just past a whole pixel, and the cell around it read back. Every glyph gets the
// same cell, which holds the whole bitmap (the font's glyphs are at most 22 rows, 5 below the
// baseline), so that wherever gl11 puts the cell, the bitmap lands where GLUT's would.
gl11::BitmapFont glutHelvetica18() {
    constexpr int first = 32, last = 126, columns = 16;
    constexpr int cellWidth = 32, cellHeight = 32;  // pixels around the raster position
    constexpr int left = 4, below = 8;               // of them left of and below it
    constexpr float rasterX = 40.25f, rasterY = 40.25f;
    const int rows = (last - first + columns) / columns;
    gl11::BitmapFont font;
    font.width = columns * cellWidth;
    font.height = rows * cellHeight;
    font.coverage.assign(static_cast<size_t>(font.width) * font.height, 0);
    font.glyphs.resize(256);
    glViewport(0, 0, scenes::width, scenes::height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, scenes::width, 0, scenes::height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glColor3f(1, 1, 1);
    std::vector<uint8_t> cell(static_cast<size_t>(cellWidth) * cellHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int code = first; code <= last; ++code) {
        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos3f(rasterX, rasterY, 0);
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, code);
        const int x0 = static_cast<int>(rasterX) - left, y0 = static_cast<int>(rasterY) - below;
        glReadPixels(x0, y0, cellWidth, cellHeight, GL_RGBA, GL_UNSIGNED_BYTE, cell.data());
        const int index = code - first;
        gl11::Glyph& g = font.glyphs[static_cast<size_t>(code)];
        g.x = index % columns * cellWidth;
        g.y = index / columns * cellHeight;
        g.width = cellWidth;
        g.height = cellHeight;
        // gl11 puts the cell's lower left corner at floor(raster - origin): here floor(40.25 - 4.25).
        g.xOrigin = rasterX - static_cast<float>(x0) - 0.25f;
        g.yOrigin = rasterY - static_cast<float>(y0) - 0.25f;
        g.advance = static_cast<float>(glutBitmapWidth(GLUT_BITMAP_HELVETICA_18, code));
        // The cell's rows bottom first as read; the atlas's top first.
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                font.coverage[static_cast<size_t>(g.y + cellHeight - 1 - y) * font.width + g.x + x] =
                    cell[(static_cast<size_t>(y) * cellWidth + x) * 4] > 127 ? 255 : 0;
    }
    return font;
}

struct Case {
    const char* name;
    scenes::Id scene;
    bool accumulation;  // the scene needs an accumulation buffer
    int tolerance;      // the largest difference allowed in one channel of one pixel, 0 to 255
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Exact where both do the same arithmetic. Off by one where they cannot:
//   - the show's texture filters: linear filtering in llvmpipe rounds the filtered texel
//     differently under the fixed-function program and under gl11's shader (the levels
//     themselves are exact: MipmapLevels samples them one texel a pixel);
//   - the accumulation buffer: Mesa's holds 16-bit signed normalised values, truncating each
//     product toward zero, and encodes to sRGB through a table, where gl11's holds floats and
//     encodes with a polynomial within 0.0006 of an 8-bit step of the formula (both in linear
//     light). The show's pictures test tolerates far more (tests/gl11/gles_frames_test.cpp).
// Not a scene: a picture whose sides are not powers of two, which GLU scales with its own filter
// and gl11 with a box filter (up to 25 apart, measured); the show's textures all have power-of-two
// sides, so its pictures never meet that filter.
const Case cases[] = {
    {"LitPositional", scenes::Id::LitPositional, false, 0},
    {"LitDirectionalList", scenes::Id::LitDirectionalList, false, 0},
    {"MipmapLevels", scenes::Id::MipmapLevels, false, 0},
    {"MipmappedTexture", scenes::Id::MipmappedTexture, false, 1},
    {"ShadowVolumes", scenes::Id::ShadowVolumes, false, 0},
    {"AccumLoad", scenes::Id::AccumLoad, true, 1},
    {"AccumReturn", scenes::Id::AccumReturn, true, 1},
    {"AccumAccumulate", scenes::Id::AccumAccumulate, true, 1},
    {"AccumMult", scenes::Id::AccumMult, true, 1},
    {"AccumAdd", scenes::Id::AccumAdd, true, 1},
    {"AccumBlur", scenes::Id::AccumBlur, true, 1},
    {"AccumMultInBoxes", scenes::Id::AccumMultInBoxes, true, 1},
    {"GlyphQuads", scenes::Id::GlyphQuads, false, 0},
    {"CopiedTexture", scenes::Id::CopiedTexture, false, 0},
};

struct Difference {
    int largest = 0;    // in one channel
    int over = 0;       // pixels with a channel off by more than the tolerance
    int differing = 0;  // pixels with any channel off
    int x = -1, y = -1; // the first pixel off by the largest difference
};

// Red, green and blue only: the window's visual has no alpha channel (alpha reads 1 there).
Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    Difference d;
    for (int y = 0; y < scenes::height; ++y)
        for (int x = 0; x < scenes::width; ++x) {
            const size_t p = (static_cast<size_t>(y) * scenes::width + x) * 4;
            int most = 0;
            for (size_t k = 0; k < 3; ++k)
                most = std::max(most, std::abs(a[p + k] - b[p + k]));
            if (most > d.largest)
                d.largest = most, d.x = x, d.y = y;
            d.differing += most > 0;
            d.over += most > tolerance;
        }
    return d;
}

// How many distinct colours a picture holds: a scene that drew nothing has one.
size_t colours(const std::vector<uint8_t>& picture) {
    std::vector<uint32_t> seen;
    for (size_t p = 0; p < picture.size(); p += 4)
        seen.push_back(picture[p] << 16 | picture[p + 1] << 8 | picture[p + 2]);
    std::sort(seen.begin(), seen.end());
    return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

class Gl11Scene : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { desktopOpened = desktopWindow.open(); }
    static void TearDownTestSuite() { desktopWindow.close(); }
};

TEST_P(Gl11Scene, DrawsAsDesktopOpenGl) {
    const Case& c = GetParam();
    ASSERT_TRUE(desktopOpened) << "no window with the programs' display mode (GLX, accumulation buffer)";
    ASSERT_TRUE(desktopWindow.makeCurrent());
    gl11::BitmapFont font;
    if (c.scene == scenes::Id::GlyphQuads)
        font = glutHelvetica18();
    desktop_scenes::draw(c.scene);
    const std::vector<uint8_t> desktop = desktop_scenes::readPicture();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    desktopWindow.release();

    std::vector<uint8_t> drawn;
    {
        testsupport::GlesContext es;
        ASSERT_TRUE(es.create()) << "no OpenGL ES 3 context from EGL";
        std::string error;
        ASSERT_TRUE(gl11::start(scenes::width, scenes::height, c.accumulation, error)) << error;
        if (c.scene == scenes::Id::GlyphQuads) {
            ASSERT_TRUE(gl11::setBitmapFont(font, error)) << error;
        }
        gles_scenes::draw(c.scene);
        drawn = gles_scenes::readPicture();
    }
    ASSERT_GE(colours(desktop), 4u) << "the scene drew (next to) nothing";
    const Difference d = compare(desktop, drawn, c.tolerance);
    std::printf("%s: largest difference %d (at %d, %d), %d pixels differ, %d beyond %d\n", c.name, d.largest, d.x,
                d.y, d.differing, d.over, c.tolerance);
    if (d.over > 0) {
        const std::string dir = testsupport::makeScratchDir(std::string("gl11_scenes_") + c.name);
        record::writePpm(dir + "/desktop.ppm", record::uprightPicture(desktop, scenes::width, scenes::height));
        record::writePpm(dir + "/gl11.ppm", record::uprightPicture(drawn, scenes::width, scenes::height));
        ADD_FAILURE() << d.over << " pixels differ by more than " << c.tolerance << ", the most by " << d.largest
                      << " at (" << d.x << ", " << d.y << ") from the bottom left; both pictures are in " << dir;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Gl11Scene, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// gl11 checks the font it is handed, which no longer comes through a reader of its own.
struct DamagedFont {
    const char* name;
    int width, height;
    size_t coverage;    // values in the atlas
    size_t glyphCount;
    gl11::Glyph glyph;  // glyph 'A'
};
void PrintTo(const DamagedFont& f, std::ostream* out) { *out << f.name; }

const DamagedFont damagedFonts[] = {
    {"CoverageShort", 8, 8, 63, 256, {0, 0, 8, 8, 0, 0, 8}},
    {"NoAtlas", 0, 0, 0, 256, {}},
    {"GlyphPastTheRight", 8, 8, 64, 256, {4, 0, 5, 8, 0, 0, 8}},
    {"GlyphPastTheBottom", 8, 8, 64, 256, {0, 1, 8, 8, 0, 0, 8}},
    {"NegativeSize", 8, 8, 64, 256, {0, 0, -1, 8, 0, 0, 8}},
    {"MoreThan256Glyphs", 8, 8, 64, 257, {0, 0, 8, 8, 0, 0, 8}},
};

class Gl11FontTest : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(Gl11FontTest, IsRefusedWithItsReason) {
    const DamagedFont& f = GetParam();
    testsupport::GlesContext es;
    ASSERT_TRUE(es.create()) << "no OpenGL ES 3 context from EGL";
    std::string error;
    ASSERT_TRUE(gl11::start(scenes::width, scenes::height, false, error)) << error;
    gl11::BitmapFont font;
    font.width = f.width;
    font.height = f.height;
    font.coverage.assign(f.coverage, 255);
    font.glyphs.resize(f.glyphCount);
    font.glyphs['A'] = f.glyph;
    EXPECT_FALSE(gl11::setBitmapFont(font, error));
    EXPECT_NE(error.find("bitmap font"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Table, Gl11FontTest, ::testing::ValuesIn(damagedFonts),
                         [](const ::testing::TestParamInfo<DamagedFont>& p) { return std::string(p.param.name); });

}  // namespace
