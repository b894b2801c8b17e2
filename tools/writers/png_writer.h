// tools/writers/png_writer.h -- writes RGBA pictures as PNG files, for the programs' menu icons.
//
// Desktops read icons as PNG (or SVG), not BMP. The pixels are kept uncompressed (deflate's stored
// blocks), so the bytes depend on nothing but the picture: no compression library, whose output may
// change between its versions, and a few kilobytes more for the small icons written this way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, R G B A, top row first, alpha 255 opaque
};

// Empty when the picture can be written; otherwise what is wrong (sides outside 1..maxImageSide,
// pixel array of the wrong size).
std::string rgbaImageProblem(const RgbaImage &image);

// The whole file: signature, IHDR (8 bits a channel, colour type 6: RGBA, not interlaced), one IDAT
// (a zlib stream of stored blocks over the rows, each row with filter type 0) and IEND. A picture
// with a problem ends the tool (failTool).
std::string encodePng(const RgbaImage &image);

// The checksums PNG and zlib use: CRC-32 (ISO 3309, as in PNG chunks) and Adler-32 (RFC 1950).
uint32_t crc32Of(const std::string &bytes, size_t offset, size_t length);
uint32_t adler32Of(const std::string &bytes);

} // namespace pack
