// platform/picture.h -- reads BMP pictures into width, height and packed 24-bit RGB rows.
//
// Stands in for the GLAUX DIB loader. Reads every BMP variant SDL2 reads (1 to 32 bits per pixel,
// palettes, bit fields, RLE, top-down or bottom-up, OS/2 headers) and rejects anything else, or a
// picture whose header claims more pixels than its data holds, with false and an empty record.
// Any thread.
#pragma once
#include <cstddef>
#include <vector>

namespace platform {

struct ImageRecord {
    int width = 0;                      // pixels
    int height = 0;                     // pixels
    std::vector<unsigned char> pixels;  // width * height * 3 bytes, R G B, rows unpadded, bottom row first
};

// The picture in `data`; false (and `image` empty) when it is not a BMP that can be read.
bool readBmp(const unsigned char* data, size_t size, ImageRecord& image);
// The picture in the file at `path`, as readBmp.
bool readBmpFile(const char* path, ImageRecord& image);

}  // namespace platform
