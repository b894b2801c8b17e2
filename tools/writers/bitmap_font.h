// tools/writers/bitmap_font.h -- a bitmap font for the overlay text where GLUT's is not there.
//
// The web build draws the overlay's text (the frames-per-second counter, the drive's status texts)
// through the OpenGL 1.1 layer of gl11/, which has no GLUT bitmap fonts: it draws glyphs from an
// atlas instead. This renders the atlas once, at build time, from a font the project already uses,
// one bit a pixel as a bitmap font is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/bmp_writer.h"

namespace pack {

struct BitmapFont {
    Image atlas;        // white glyphs on black, bottom row first
    std::string table;  // "glyphs 1 <width> <height>", then "<code> <x> <y> <w> <h> <xorigin> <yorigin> <advance>"
};

// Renders the printable ASCII characters of the font file at `pixelSize` pixels per em, without
// anti-aliasing. The table's y counts from the atlas's top row; a glyph's origin is where the
// raster position lies, in pixels from the glyph's lower left corner. False with `problem` when
// FreeType cannot read the font.
bool renderBitmapFont(const std::string& fontFile, int pixelSize, BitmapFont& font, std::string& problem);

// One character's anti-aliased coverage, as FreeType renders it: 0 (none) to 255 (full) a pixel.
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    int left = 0;                // pixels from the pen to the bitmap's left edge
    int top = 0;                 // pixels from the baseline up to the bitmap's top row
    std::vector<uint8_t> alpha;  // width * height, top row first
};

// Renders `code` of the font file at `pixelSize` pixels per em. False with `problem` when FreeType
// cannot read the font or the font has no such character.
bool renderGlyphCoverage(const std::string& fontFile, unsigned code, int pixelSize, GlyphCoverage& glyph,
                         std::string& problem);

}  // namespace pack
