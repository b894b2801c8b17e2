// platform/picture.h -- reads BMP pictures into width, height and packed 24-bit RGB rows.
//
// Stands in for the GLAUX DIB loader. A picture is either decoded exactly or refused with the
// reason: no variant is read approximately. Read: OS/2 1.x (12-byte) and 2.x (16 to 64-byte)
// headers and the 40, 52, 56, 108 (v4) and 124-byte (v5) Windows headers; 1, 4 and 8 bits with a
// palette (also one shorter than the bit depth allows), 16 and 32 bits with the default layout or
// bit-field masks (compression 3, and 6 whose alpha mask is dropped), 24 bits; RLE8 and RLE4;
// top-down rows, RLE included. Refused, each with its reason: other compressions (JPEG, PNG,
// OS/2 Huffman and RLE24, CMYK), other bit depths, masks that are not one run of bits, colour
// indices beyond the palette, RLE runs or deltas past a row or the picture, pixel data cut short,
// and sizes beyond maxPictureSide. Any thread; no global state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ImageRecord {
    int width = 0;                      // pixels
    int height = 0;                     // pixels
    std::vector<unsigned char> pixels;  // width * height * 3 bytes, R G B, rows unpadded, bottom row first
};

// What the headers of a BMP file say, as far as they were read, and why a picture was refused.
struct BmpInfo {
    uint32_t headerSize = 0;    // bytes of the info header: 12, 16..64 (OS/2), 40, 52, 56, 108 or 124
    int width = 0;              // pixels, as stored (may be 0 or negative in a refused file)
    int height = 0;             // pixels, without the sign that marks top-down rows
    bool topDown = false;       // rows stored top row first (negative height in the file)
    int bitsPerPixel = 0;
    uint32_t compression = 0;   // as stored; see compressionName
    int paletteSize = 0;        // colours read from the palette (0 above 8 bits)
    uint32_t pixelOffset = 0;   // bytes from the file's start to the pixel data
    std::string problem;        // why the picture was refused; empty when it was read
};

// Pictures wider or taller than this are refused (more than any texture the GL takes); so are
// RLE pictures of more than maxRlePixels pixels, which a few bytes of RLE data can claim.
constexpr int maxPictureSide = 16384;
constexpr int64_t maxRlePixels = int64_t{4096} * 4096;

// The picture in `data`; false (and `image` empty) when it is not a BMP that can be read exactly.
bool readBmp(const unsigned char* data, size_t size, ImageRecord& image);
// Same, and `info` gets the header fields and, on false, the reason.
bool readBmp(const unsigned char* data, size_t size, ImageRecord& image, BmpInfo& info);
// The picture in the file at `path`, as readBmp; a file that cannot be opened or read is refused
// with the system's reason ("cannot open the file: No such file or directory").
bool readBmpFile(const char* path, ImageRecord& image);
bool readBmpFile(const char* path, ImageRecord& image, BmpInfo& info);

// "none", "RLE8", "RLE4", "bit fields", "JPEG", "PNG", "alpha bit fields", "CMYK"... or "unknown".
const char* compressionName(uint32_t compression);

}  // namespace platform
