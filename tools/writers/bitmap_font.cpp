// tools/writers/bitmap_font.cpp -- FreeType's monochrome glyphs packed into one atlas.
#include "tools/writers/bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pack {

namespace {

constexpr int atlasWidth = 256;
constexpr int padding = 1;  // between glyphs, so that no glyph samples its neighbour
// The space through the tilde, 95 characters.
constexpr int firstCode = 32, lastCode = 126;

// A copy of one glyph. FreeType loads every character into the same slot of the face, so the next
// load would overwrite a bitmap that was merely pointed to.
struct Rendered {
    int code;
    int width, height, left, top, advance;
    std::vector<uint8_t> bits;  // width * height, 0 or 255, top row first
};

}  // namespace

// Works in three passes: render all glyphs, give each a place, then draw them and write the table.
// The drawing has to wait because both the flipped rows and the table's first line need the final
// atlas height.
bool renderBitmapFont(const std::string& fontFile, int pixelSize, BitmapFont& font, std::string& problem) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        problem = "FreeType does not start";
        return false;
    }
    // A width of 0 means the same as the height. Closing the library also releases a face that
    // opened but refused the size, so this path needs no separate FT_Done_Face.
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        FT_Done_FreeType(library);
        problem = "cannot read the font " + fontFile;
        return false;
    }
    std::vector<Rendered> glyphs;
    for (int code = firstCode; code <= lastCode; ++code) {
        // A character that fails to load is left out of both atlas and table, so the table may
        // have fewer than 95 glyph lines.
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        // The advance comes in 64ths of a pixel; adding 32 before the shift rounds to the nearest
        // pixel, so 544 (8.5 pixels) becomes 9.
        Rendered r{code, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows), slot->bitmap_left,
                   slot->bitmap_top, static_cast<int>((slot->advance.x + 32) >> 6), {}};
        r.bits.resize(static_cast<size_t>(r.width) * r.height);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                // Monochrome bitmaps hold eight pixels a byte, the leftmost in the highest bit,
                // and pitch is the byte step between rows. Pixel 10 of a row is bit 5 of its
                // second byte.
                const uint8_t byte = slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8];
                r.bits[static_cast<size_t>(y) * r.width + x] = (byte >> (7 - x % 8)) & 1 ? 255 : 0;
            }
        glyphs.push_back(std::move(r));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing, left to right, in rows as tall as their tallest glyph.
    int x = padding, y = padding, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (const Rendered& g : glyphs) {
        // Counts the padding on the right as well, so a glyph that would touch the atlas's edge
        // starts a new row instead.
        if (x + g.width + padding > atlasWidth) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        places.push_back({x, y});
        x += g.width + padding;
        shelf = std::max(shelf, g.height);
    }
    // Doubles up to a power of two, the side length OpenGL 1.1 textures need. Rows ending at 68
    // pixels, padding included, give a height of 128.
    int height = 1;
    while (height < y + shelf + padding)
        height *= 2;
    font.atlas.width = atlasWidth;
    font.atlas.height = height;
    font.atlas.pixels.assign(static_cast<size_t>(atlasWidth) * height * 3, 0);
    font.table = "glyphs 1 " + std::to_string(atlasWidth) + " " + std::to_string(height) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Rendered& g = glyphs[i];
        const auto [gx, gy] = places[i];
        // Row 0 of a glyph placed at gy = 1 in an atlas 128 high lands in image row 126.
        for (int row = 0; row < g.height; ++row)
            for (int column = 0; column < g.width; ++column) {
                // The image's rows run bottom first; the table counts from the top.
                const size_t at = (static_cast<size_t>(height - 1 - (gy + row)) * atlasWidth + gx + column) * 3;
                const uint8_t value = g.bits[static_cast<size_t>(row) * g.width + column];
                font.atlas.pixels[at] = font.atlas.pixels[at + 1] = font.atlas.pixels[at + 2] = value;
            }
        char line[96];
        // The origin is measured from the glyph's lower left corner, while FreeType measures the
        // bitmap from the pen, hence the changed sign of left. A glyph 12 high with top 9 has 3
        // rows below the baseline, so its y origin is 3.
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d\n", g.code, gx, gy, g.width, g.height, -g.left,
                      g.height - g.top, g.advance);
        font.table += line;
    }
    return true;
}

bool renderGlyphCoverage(const std::string& fontFile, unsigned code, int pixelSize, GlyphCoverage& glyph,
                         std::string& problem) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        problem = "FreeType does not start";
        return false;
    }
    // Stays false through both failing branches, which lets success and failure share the one
    // cleanup at the end.
    bool rendered = false;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        problem = "cannot read the font " + fontFile;
    } else if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
        // Index 0 stands for a missing character. Without that test FreeType would load the font's
        // placeholder glyph and report success.
        problem = "the font " + fontFile + " cannot render the character " + std::to_string(code);
    } else {
        // The slot belongs to the face, so its contents must be copied before the face is closed
        // below.
        const FT_GlyphSlot slot = face->glyph;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.alpha.resize(static_cast<size_t>(glyph.width) * glyph.height);
        // The source rows are stepped by pitch, which may be larger than the width; the copy in
        // alpha is packed without gaps.
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.alpha[static_cast<size_t>(y) * glyph.width + x] =
                    slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        rendered = true;
    }
    // The face is still null when the font could not be opened. A face has to go before its
    // library, which would otherwise free it first.
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return rendered;
}

}  // namespace pack
