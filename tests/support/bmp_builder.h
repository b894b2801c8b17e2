// tests/support/bmp_builder.h -- writes BMP files in the variants a DIB reader meets, for fixtures and fuzz seeds.
//
// The plain picture (40-byte header, 24 bits, bottom row first) is the asset tool's: Layout::Rgb24
// comes from its BMP writer. The builder exists for what that writer never writes and the reader
// must still read or refuse: other headers (OS/2, V4, V5), depths, palettes, top-down rows, bit
// fields and RLE, and broken files. A picture is given as rows of RGB pixels, bottom row first;
// `encode` takes any combination of header size, depth, compression, masks and palette, also
// those no reader accepts; `withPixels` wraps hand-made pixel bytes (RLE streams with faults) in
// the headers of a Format.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/chunk_builder.h"
#include "tools/writers/bmp_writer.h"

namespace testsupport::bmp {

using Rgb = std::array<uint8_t, 3>;
using Picture = std::vector<std::vector<Rgb>>;  // rows, bottom row first

inline std::string u8(uint8_t value) { return std::string(1, static_cast<char>(value)); }

// Everything a file's headers can say about its pixels.
struct Format {
    uint32_t headerSize = 40;  // 12 (OS/2 1.x), 16 or 64 (OS/2 2.x), 40, 52, 56, 108, 124
    int bits = 24;
    uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 alpha bit fields, or anything
    bool topDown = false;      // negative height, rows written top row first
    // R G B A masks for 16 and 32 bits; written after a 40-byte header (three, four for
    // compression 6), inside longer ones. All zero: 5-5-5 for 16 bits, 8-8-8 for 32.
    std::array<uint32_t, 4> masks = {};
    int paletteEntries = -1;  // -1: exactly the picture's colours; more pads with grey entries
    bool coloursUsedZero = false;  // write 0 in the colours-used field (the reader then infers it)
};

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

inline bool indexed(int bits) { return bits <= 8; }

inline std::array<uint32_t, 4> effectiveMasks(const Format& f) {
    if (f.masks != std::array<uint32_t, 4>{})
        return f.masks;
    if (f.bits == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    return {0xFF0000, 0x00FF00, 0x0000FF, 0};
}

// An 8-bit value in a channel of `mask`, rounded to the nearest step (alpha: all ones).
inline uint32_t channelBits(uint8_t value, uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const uint64_t maximum = mask >> shift;
    return static_cast<uint32_t>((value * maximum * 2 + 255) / 510) << shift;
}

// Pixels of one row, uncompressed, padded to 4 bytes.
inline std::string encodeRow(const std::vector<Rgb>& row, const Format& f, const std::vector<Rgb>& palette) {
    std::string bytes;
    if (indexed(f.bits)) {
        uint32_t acc = 0;
        int used = 0;
        for (const Rgb& p : row) {
            acc = acc << f.bits | indexOf(palette, p);
            used += f.bits;
            if (used == 8) {
                bytes += u8(static_cast<uint8_t>(acc));
                acc = 0;
                used = 0;
            }
        }
        if (used > 0)
            bytes += u8(static_cast<uint8_t>(acc << (8 - used)));
    } else if (f.bits == 24) {
        for (const Rgb& p : row)
            bytes += u8(p[2]) + u8(p[1]) + u8(p[0]);
    } else {
        const auto m = effectiveMasks(f);
        for (const Rgb& p : row) {
            const uint32_t value =
                channelBits(p[0], m[0]) | channelBits(p[1], m[1]) | channelBits(p[2], m[2]) | m[3];
            bytes += f.bits == 16 ? chunks::u16(static_cast<uint16_t>(value)) : chunks::u32(value);
        }
    }
    return padRow(bytes);
}

// RLE codes, for building streams by hand.
namespace rle {
inline std::string run(uint8_t count, uint8_t value) { return u8(count) + u8(value); }
inline std::string endOfRow() { return u8(0) + u8(0); }
inline std::string endOfPicture() { return u8(0) + u8(1); }
inline std::string delta(uint8_t right, uint8_t rows) { return u8(0) + u8(2) + u8(right) + u8(rows); }
// `indices` as stored pixels (at least 3), packed two to a byte for RLE4, padded to an even length.
inline std::string literal(const std::vector<uint8_t>& indices, bool four) {
    std::string bytes = u8(0) + u8(static_cast<uint8_t>(indices.size()));
    std::string data;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (!four)
            data += u8(indices[i]);
        else if (i % 2 == 0)
            data += u8(static_cast<uint8_t>(indices[i] << 4 | (i + 1 < indices.size() ? indices[i + 1] : 0)));
    }
    if (data.size() % 2 != 0)
        data += '\0';
    return bytes + data;
}
// One row as runs of equal pixels and literals of differing ones, ended by an end of row.
inline std::string row(const std::vector<uint8_t>& indices, bool four) {
    std::string bytes;
    size_t i = 0;
    while (i < indices.size()) {
        size_t same = 1;
        while (i + same < indices.size() && indices[i + same] == indices[i] && same < 255)
            ++same;
        if (same >= 2 || indices.size() - i < 3) {
            bytes += run(static_cast<uint8_t>(same), four ? static_cast<uint8_t>(indices[i] << 4 | indices[i])
                                                          : indices[i]);
            i += same;
            continue;
        }
        size_t differ = 1;
        while (i + differ < indices.size() && differ < 255 &&
               (i + differ + 1 >= indices.size() || indices[i + differ] != indices[i + differ + 1]))
            ++differ;
        if (differ < 3) {
            bytes += run(1, four ? static_cast<uint8_t>(indices[i] << 4) : indices[i]);
            ++i;
            continue;
        }
        bytes += literal(std::vector<uint8_t>(indices.begin() + static_cast<long>(i),
                                              indices.begin() + static_cast<long>(i + differ)),
                         four);
        i += differ;
    }
    return bytes + endOfRow();
}
}  // namespace rle

// The palette the file gets: the picture's colours, then grey padding up to paletteEntries.
inline std::vector<Rgb> filePalette(const Picture& picture, const Format& f) {
    std::vector<Rgb> palette = indexed(f.bits) || f.paletteEntries > 0 ? paletteOf(picture) : std::vector<Rgb>{};
    for (int i = static_cast<int>(palette.size()); i < f.paletteEntries; ++i)
        palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    return palette;
}

// The headers of `f` around `pixels` (already encoded), with `palette` between them.
inline std::string withPixels(const Format& f, int width, int height, const std::vector<Rgb>& palette,
                              const std::string& pixels) {
    namespace c = chunks;
    std::string header;
    if (f.headerSize == 12) {
        header = c::u32(12) + c::u16(static_cast<uint16_t>(width)) + c::u16(static_cast<uint16_t>(height)) +
                 c::u16(1) + c::u16(static_cast<uint16_t>(f.bits));
        for (const Rgb& p : palette)
            header += u8(p[2]) + u8(p[1]) + u8(p[0]);
    } else {
        const int32_t storedHeight = f.topDown ? -height : height;
        std::string fields = c::u32(static_cast<uint32_t>(width)) + c::u32(static_cast<uint32_t>(storedHeight)) +
                             c::u16(1) + c::u16(static_cast<uint16_t>(f.bits)) + c::u32(f.compression) +
                             c::u32(static_cast<uint32_t>(pixels.size())) + c::u32(2835) + c::u32(2835) +
                             c::u32(f.coloursUsedZero ? 0 : static_cast<uint32_t>(palette.size())) + c::u32(0);
        const bool bitFields = f.compression == 3 || f.compression == 6;
        const auto m = effectiveMasks(f);
        std::string masks = c::u32(m[0]) + c::u32(m[1]) + c::u32(m[2]) + c::u32(m[3]);
        if (f.headerSize > 40) {
            fields += masks;
            if (f.headerSize >= 108)
                fields += c::u32(0x73524742);  // 'sRGB'
        }
        fields.resize(f.headerSize - 4, '\0');
        header = c::u32(f.headerSize) + fields;
        if (f.headerSize == 40 && bitFields)
            header += masks.substr(0, f.compression == 6 ? 16 : 12);
        for (const Rgb& p : palette)
            header += u8(p[2]) + u8(p[1]) + u8(p[0]) + u8(0);
    }
    const uint32_t offset = static_cast<uint32_t>(14 + header.size());
    return "BM" + c::u32(static_cast<uint32_t>(offset + pixels.size())) + c::u32(0) + c::u32(offset) + header +
           pixels;
}

// `picture` in format `f`. RLE (compression 1 at 8 bits, 2 at 4 bits) is written as runs and
// literals with an end of row after every row and an end of picture at the end; any other
// compression value gets uncompressed rows.
inline std::string encode(const Picture& picture, const Format& f) {
    const int width = picture.empty() ? 0 : static_cast<int>(picture[0].size());
    const int height = static_cast<int>(picture.size());
    const std::vector<Rgb> palette = filePalette(picture, f);
    const bool rleStream = (f.compression == 1 && f.bits == 8) || (f.compression == 2 && f.bits == 4);
    std::string pixels;
    for (int n = 0; n < height; ++n) {
        const auto& row = picture[static_cast<size_t>(f.topDown ? height - 1 - n : n)];
        if (rleStream) {
            std::vector<uint8_t> indices;
            for (const Rgb& p : row)
                indices.push_back(indexOf(palette, p));
            pixels += rle::row(indices, f.compression == 2);
        } else {
            pixels += encodeRow(row, f, palette);
        }
    }
    if (rleStream)
        pixels += rle::endOfPicture();
    return withPixels(f, width, height, palette, pixels);
}

// The variants of the first fixtures, by name.
enum class Layout {
    Rgb24,        // 40-byte header, 24 bits: the asset tool's BMP writer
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

inline Format formatOf(Layout layout) {
    Format f;
    switch (layout) {
    case Layout::Rgb24: break;
    case Layout::TopDown24: f.topDown = true; break;
    case Layout::Core24: f.headerSize = 12; break;
    case Layout::Rgb32: f.bits = 32; break;
    case Layout::BitFields32:
        f = {124, 32, 3, false, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
        break;
    case Layout::BitFields565: f = {40, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0}}; break;
    case Layout::Palette8: f.bits = 8; break;
    case Layout::Palette4: f.bits = 4; break;
    case Layout::Palette1: f.bits = 1; break;
    case Layout::Rle8: f.bits = 8; f.compression = 1; break;
    }
    return f;
}

// The picture as the asset tool's BMP writer takes it.
inline pack::Image imageOf(const Picture& picture) {
    pack::Image image;
    image.width = picture.empty() ? 0 : static_cast<int>(picture[0].size());
    image.height = static_cast<int>(picture.size());
    for (const auto& row : picture)
        for (const Rgb& p : row)
            image.pixels.insert(image.pixels.end(), p.begin(), p.end());
    return image;
}

inline std::string file(const Picture& picture, Layout layout) {
    return layout == Layout::Rgb24 ? pack::encodeBmp(imageOf(picture)) : encode(picture, formatOf(layout));
}

// A picture of one colour.
inline Picture solid(int width, int height, Rgb color) {
    return Picture(static_cast<size_t>(height), std::vector<Rgb>(static_cast<size_t>(width), color));
}

}  // namespace testsupport::bmp
