// assets/overlay_font.cpp -- the overlay's bitmap font from its atlas picture and glyph table.
#include "assets/overlay_font.h"

#include <fstream>

#include "platform/picture.h"

bool readOverlayFont(const std::string& atlasBmp, const std::string& table, gl11::BitmapFont& font,
                     std::string& error) {
    platform::ImageRecord image;
    platform::BmpInfo info;
    if (!platform::readBmpFile(atlasBmp.c_str(), image, info)) {
        error = atlasBmp + ": " + info.problem;
        return false;
    }
    // The table: "glyphs 1 <width> <height>", then one line a glyph: its code, its place and size
    // in the atlas, its origin and its advance.
    std::ifstream in(table);
    std::string magic;
    int version = 0, width = 0, height = 0;
    if (!(in >> magic >> version >> width >> height) || magic != "glyphs" || version != 1 || width != image.width ||
        height != image.height) {
        error = table + ": not a glyph table for " + atlasBmp;
        return false;
    }
    std::vector<gl11::Glyph> glyphs(256);
    int code = 0;
    gl11::Glyph g;
    while (in >> code >> g.x >> g.y >> g.width >> g.height >> g.xOrigin >> g.yOrigin >> g.advance) {
        if (code < 0 || code > 255 || g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width > width ||
            g.y + g.height > height) {
            error = table + ": glyph " + std::to_string(code) + " lies outside the atlas";
            return false;
        }
        glyphs[static_cast<size_t>(code)] = g;
    }
    if (!in.eof()) {
        error = table + ": a line that is not a glyph";
        return false;
    }
    // The picture's rows bottom first, as the reader gives them; the atlas wants the top row first,
    // and one coverage value a pixel (the red channel: the atlas is white on black).
    font.width = width;
    font.height = height;
    font.coverage.assign(static_cast<size_t>(width) * height, 0);
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            font.coverage[static_cast<size_t>(y) * width + x] =
                image.pixels[static_cast<size_t>(height - 1 - y) * row + static_cast<size_t>(x) * 3];
    font.glyphs = glyphs;
    return true;
}
