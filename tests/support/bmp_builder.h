// tests/support/bmp_builder.h -- writes BMP files in the variants a DIB reader meets, for fixtures and fuzz seeds.
//
// A picture is given as rows of RGB pixels, bottom row first; the builder writes it with the
// requested header, pixel depth, palette, row order and compression, padding rows to 4 bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/chunk_builder.h"

namespace testsupport::bmp {

using Rgb = std::array<uint8_t, 3>;
using Picture = std::vector<std::vector<Rgb>>;  // rows, bottom row first

enum class Layout {
    Rgb24,        // 40-byte header, 24 bits
    TopDown24,    // 40-byte header, negative height
    Core24,       // 12-byte OS/2 header
    Rgb32,        // 40-byte header, 32 bits, no masks
    BitFields32,  // 124-byte header, 32 bits with an alpha mask
    BitFields565, // 40-byte header, 16 bits, masks 5-6-5
    Palette8,     // 40-byte header, 8 bits, palette
    Palette4,     // 4 bits
    Palette1,     // 1 bit (the picture must use at most two colours)
    Rle8,         // 8 bits, run-length encoded
};

inline std::string u8(uint8_t value) { return std::string(1, static_cast<char>(value)); }

inline std::vector<Rgb> paletteOf(const Picture& picture) {
    std::vector<Rgb> palette;
    for (const auto& row : picture)
        for (const Rgb& p : row) {
            bool known = false;
            for (const Rgb& q : palette)
                known = known || q == p;
            if (!known)
                palette.push_back(p);
        }
    return palette;
}

inline uint8_t indexOf(const std::vector<Rgb>& palette, const Rgb& p) {
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == p)
            return static_cast<uint8_t>(i);
    return 0;
}

inline std::string padRow(std::string row) {
    while (row.size() % 4 != 0)
        row += '\0';
    return row;
}

inline std::string encodeRow(const std::vector<Rgb>& row, Layout layout, const std::vector<Rgb>& palette) {
    std::string bytes;
    switch (layout) {
    case Layout::Rgb24:
    case Layout::TopDown24:
    case Layout::Core24:
        for (const Rgb& p : row)
            bytes += u8(p[2]) + u8(p[1]) + u8(p[0]);
        break;
    case Layout::Rgb32:
        for (const Rgb& p : row)
            bytes += u8(p[2]) + u8(p[1]) + u8(p[0]) + u8(0);
        break;
    case Layout::BitFields32:
        for (const Rgb& p : row)
            bytes += u8(p[2]) + u8(p[1]) + u8(p[0]) + u8(0xFF);
        break;
    case Layout::BitFields565:
        for (const Rgb& p : row)
            bytes += chunks::u16(static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3));
        break;
    case Layout::Palette8:
        for (const Rgb& p : row)
            bytes += u8(indexOf(palette, p));
        break;
    case Layout::Palette4:
        for (size_t i = 0; i < row.size(); i += 2)
            bytes += u8(static_cast<uint8_t>(indexOf(palette, row[i]) << 4 |
                                             (i + 1 < row.size() ? indexOf(palette, row[i + 1]) : 0)));
        break;
    case Layout::Palette1:
        for (size_t i = 0; i < row.size(); i += 8) {
            uint8_t bits = 0;
            for (size_t b = 0; b < 8 && i + b < row.size(); ++b)
                bits |= static_cast<uint8_t>(indexOf(palette, row[i + b]) << (7 - b));
            bytes += u8(bits);
        }
        break;
    case Layout::Rle8:
        for (const Rgb& p : row)
            bytes += u8(1) + u8(indexOf(palette, p));
        return bytes + u8(0) + u8(0);  // end of line; RLE rows are not padded
    }
    return padRow(bytes);
}

inline std::string file(const Picture& picture, Layout layout) {
    namespace c = chunks;
    const int width = picture.empty() ? 0 : static_cast<int>(picture[0].size());
    const int height = static_cast<int>(picture.size());
    const bool indexed = layout == Layout::Palette8 || layout == Layout::Palette4 || layout == Layout::Palette1 ||
                         layout == Layout::Rle8;
    const std::vector<Rgb> palette = indexed ? paletteOf(picture) : std::vector<Rgb>{};
    int bits = 24;
    uint32_t compression = 0;
    switch (layout) {
    case Layout::Rgb32: bits = 32; break;
    case Layout::BitFields32: bits = 32; compression = 3; break;
    case Layout::BitFields565: bits = 16; compression = 3; break;
    case Layout::Palette8: bits = 8; break;
    case Layout::Palette4: bits = 4; break;
    case Layout::Palette1: bits = 1; break;
    case Layout::Rle8: bits = 8; compression = 1; break;
    default: break;
    }
    std::string pixels;
    if (layout == Layout::TopDown24) {
        for (int row = height - 1; row >= 0; --row)
            pixels += encodeRow(picture[row], layout, palette);
    } else {
        for (const auto& row : picture)
            pixels += encodeRow(row, layout, palette);
    }
    if (layout == Layout::Rle8)
        pixels += u8(0) + u8(1);  // end of bitmap

    std::string header;
    if (layout == Layout::Core24) {
        header = c::u32(12) + c::u16(static_cast<uint16_t>(width)) + c::u16(static_cast<uint16_t>(height)) +
                 c::u16(1) + c::u16(24);
    } else {
        const uint32_t headerSize = layout == Layout::BitFields32 ? 124 : 40;
        const int32_t storedHeight = layout == Layout::TopDown24 ? -height : height;
        header = c::u32(headerSize) + c::u32(static_cast<uint32_t>(width)) + c::u32(static_cast<uint32_t>(storedHeight)) +
                 c::u16(1) + c::u16(static_cast<uint16_t>(bits)) + c::u32(compression) +
                 c::u32(static_cast<uint32_t>(pixels.size())) + c::u32(2835) + c::u32(2835) +
                 c::u32(static_cast<uint32_t>(palette.size())) + c::u32(0);
        if (layout == Layout::BitFields32) {
            header += c::u32(0x00FF0000) + c::u32(0x0000FF00) + c::u32(0x000000FF) + c::u32(0xFF000000);
            header += c::u32(0x73524742);  // 'sRGB'
            header += std::string(124 - 60, '\0');
        }
        if (layout == Layout::BitFields565)
            header += c::u32(0xF800) + c::u32(0x07E0) + c::u32(0x001F);
        for (const Rgb& p : palette)
            header += u8(p[2]) + u8(p[1]) + u8(p[0]) + u8(0);
    }
    const uint32_t offset = static_cast<uint32_t>(14 + header.size());
    return "BM" + c::u32(static_cast<uint32_t>(offset + pixels.size())) + c::u32(0) + c::u32(offset) + header + pixels;
}

// A picture of one colour.
inline Picture solid(int width, int height, Rgb color) {
    return Picture(static_cast<size_t>(height), std::vector<Rgb>(static_cast<size_t>(width), color));
}

}  // namespace testsupport::bmp
