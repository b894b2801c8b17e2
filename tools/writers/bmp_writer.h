// tools/writers/bmp_writer.h -- writes 24-bit uncompressed BMP pictures.
//
// The rows of an Image run bottom row first, as in the picture record our reader fills and as
// OpenGL takes texture rows: row 0 is texture coordinate v = 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

constexpr int maxImageSide = 16384;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3 bytes, R G B, bottom row first, no padding
};

// Empty when the image can be written; otherwise what is wrong (sides outside 1..16384, pixel
// array of the wrong size).
std::string imageProblem(const Image& image);

// The whole file: BITMAPFILEHEADER, BITMAPINFOHEADER (positive height: bottom-up rows), then the
// rows as B G R triples, each row padded with zeros to a multiple of 4 bytes. An image with a
// problem ends the tool (failTool).
std::string encodeBmp(const Image& image);

}  // namespace pack
