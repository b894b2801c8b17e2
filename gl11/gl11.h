// gl11/gl11.h -- the OpenGL 1.1 layer over OpenGL ES 3: what its driver sets up.
//
// The layer draws into a framebuffer of its own, which stands for the window's buffers (colour,
// 24-bit depth, 8-bit stencil and, when asked for, an accumulation buffer); glutSwapBuffers copies
// it to the context's default framebuffer (the page's canvas). Main thread, with an OpenGL ES 3
// context (WebGL 2) current.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gl11 {

// The layer's objects on the current context and a window of width x height. `accumulation`: the
// window has an accumulation buffer, which needs float colour buffers (EXT_color_buffer_float).
// False with `error` when the context cannot give what the layer needs.
bool start(int width, int height, bool accumulation, std::string& error);
int windowWidth();
int windowHeight();
// The window takes a new size, as a window's buffers do when the window is resized: the colour,
// depth and stencil buffers (and the accumulation buffer) are made again at that size, cleared.
// Nothing when the size is the same. False with `error` when the buffers cannot be made.
bool resizeWindow(int width, int height, std::string& error);

// One glyph of a bitmap font, in pixels: its place in the atlas, its size, its origin (the raster
// position's offset from the glyph's lower left corner) and how far it moves the raster position on.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, y from its top row
    float xOrigin = 0, yOrigin = 0;
    float advance = 0;
};
// The font that glutBitmapCharacter draws, as the driver hands it in: the layer reads no files.
struct BitmapFont {
    int width = 0, height = 0;      // the atlas, in pixels
    std::vector<uint8_t> coverage;  // width * height values, top row first; 128 and up is a set pixel
    std::vector<Glyph> glyphs;      // glyphs[c] for the character codes 0 to 255; empty ones draw nothing
};
// Takes `font` for glutBitmapCharacter (the layer must be started). False with `error`, and the
// font before kept, when the coverage is not width * height values, there are more than 256
// glyphs or a glyph lies outside the atlas.
bool setBitmapFont(const BitmapFont& font, std::string& error);

// Makes every object the layer holds again on the current context, after the context was lost and
// restored (a browser's WebGL context): the show's textures from the levels kept of them (levels
// that glCopyTexImage2D filled come back at their size, empty, until the show's next copy), the
// display lists' vertex buffers, the shader programs, the window's buffers and the accumulation
// buffer (both cleared) and the font's atlas, each under the names the show knows. The show goes on
// drawing as before. False with `error` when the context cannot give what the layer needs.
bool restoreDevice(std::string& error);

// What the copies kept for restoreDevice hold, in bytes, now and at most so far: texture pixels
// (the font's atlas included) and display lists' vertices.
struct KeptCopies {
    size_t texturePixels = 0, vertices = 0;
    size_t peakTexturePixels = 0, peakVertices = 0;
};
KeptCopies keptCopies();

// The window's picture, RGBA, bottom row first: what glReadPixels of the whole window gives.
std::vector<uint8_t> readWindow();

}  // namespace gl11
