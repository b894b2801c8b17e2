// gl11/gl11.h -- the OpenGL 1.1 layer over OpenGL ES 3: what its driver sets up.
//
// The layer draws into a framebuffer of its own, which stands for the window's buffers (colour,
// 24-bit depth, 8-bit stencil and, when asked for, an accumulation buffer); glutSwapBuffers copies
// it to the context's default framebuffer (the page's canvas). Main thread, with an OpenGL ES 3
// context (WebGL 2) current.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gl11 {

// The layer's objects on the current context and a window of width x height. `accumulation`: the
// window has an accumulation buffer, which needs float colour buffers (EXT_color_buffer_float).
// False with `error` when the context cannot give what the layer needs.
bool start(int width, int height, bool accumulation, std::string& error);
// The window's new size: its buffers are made anew (their contents are lost, as a resize may).
void resizeWindow(int width, int height);
int windowWidth();
int windowHeight();

// One glyph of the overlay's bitmap font, in pixels: its place in the atlas, its size, its origin
// (the raster position's offset from the glyph's lower left corner) and how far it moves the
// raster position on.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, y from its top row
    float xOrigin = 0, yOrigin = 0;
    float advance = 0;
};
// The font that glutBitmapCharacter draws: `atlas` is atlasWidth x atlasHeight coverage values (0
// or 255), top row first; glyphs[c] for the character codes 0 to 255 (empty ones draw nothing).
void setBitmapFont(const std::vector<uint8_t>& atlas, int atlasWidth, int atlasHeight,
                   const std::vector<Glyph>& glyphs);
// Reads the font that the asset tool writes (an atlas picture and its glyph table); false with
// `error` when a file is missing or damaged.
bool loadBitmapFont(const std::string& atlasBmp, const std::string& table, std::string& error);

// The window's picture, RGBA, bottom row first: what glReadPixels of the whole window gives.
std::vector<uint8_t> readWindow();

}  // namespace gl11
