// platform/picture.cpp -- BMP pictures through SDL2, checked before SDL allocates anything.
#include "platform/picture.h"

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/file_read.h"

namespace platform {

namespace {

constexpr size_t fileHeaderSize = 14;
constexpr int64_t maxSide = 16384;  // larger than any texture the GL takes
// RLE data can describe a large picture in few bytes; beyond this it is refused.
constexpr int64_t maxRlePixels = int64_t{4096} * 4096;
constexpr uint32_t compressionRgb = 0, compressionRle8 = 1, compressionRle4 = 2, compressionBitFields = 3,
                   compressionAlphaBitFields = 6;

uint32_t le16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

// SDL sizes its surface from the header before it reads the pixels; a hostile header must not
// make it allocate gigabytes. Uncompressed data must hold every row the header promises.
bool plausibleHeader(const unsigned char* data, size_t size) {
    if (size < fileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t offset = le32(data + 10);
    const uint32_t infoSize = le32(data + 14);
    int64_t width, height;
    uint32_t bitsPerPixel, compression = compressionRgb;
    if (infoSize == 12) {  // OS/2 core header: 16-bit sizes
        if (size < fileHeaderSize + 12)
            return false;
        width = static_cast<int16_t>(le16(data + 18));
        height = static_cast<int16_t>(le16(data + 20));
        bitsPerPixel = le16(data + 24);
    } else if (infoSize >= 16) {
        if (size < fileHeaderSize + 20)
            return false;
        width = static_cast<int32_t>(le32(data + 18));
        height = static_cast<int32_t>(le32(data + 22));
        bitsPerPixel = le16(data + 28);
        if (infoSize >= 20 && size >= fileHeaderSize + 20)
            compression = le32(data + 30);
    } else {
        return false;
    }
    if (height < 0)
        height = -height;  // top-down rows
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || bitsPerPixel == 0 || bitsPerPixel > 32)
        return false;
    if (compression == compressionRle8 || compression == compressionRle4)
        return width * height <= maxRlePixels;
    if (compression != compressionRgb && compression != compressionBitFields &&
        compression != compressionAlphaBitFields)
        return false;
    const int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return offset <= size && rowBytes * height <= static_cast<int64_t>(size - offset);
}

}  // namespace

bool readBmp(const unsigned char* data, size_t size, ImageRecord& image) {
    image = ImageRecord{};
    if (!data || size > INT_MAX || !plausibleHeader(data, size))
        return false;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
    if (!loaded)
        return false;
    // RGB24 keeps red, green and blue as consecutive bytes, whatever the file's layout.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb)
        return false;
    const size_t rowBytes = static_cast<size_t>(rgb->w) * 3;
    image.width = rgb->w;
    image.height = rgb->h;
    image.pixels.resize(rowBytes * rgb->h);
    const auto* source = static_cast<const unsigned char*>(rgb->pixels);
    // SDL's rows run top to bottom; the record's run bottom to top.
    for (int row = 0; row < rgb->h; ++row)
        std::memcpy(&image.pixels[rowBytes * row], source + static_cast<size_t>(rgb->pitch) * (rgb->h - 1 - row),
                    rowBytes);
    SDL_FreeSurface(rgb);
    return true;
}

bool readBmpFile(const char* path, ImageRecord& image) {
    image = ImageRecord{};
    std::vector<unsigned char> bytes;
    if (!platform::readWholeFile(path, bytes))
        return false;
    return readBmp(bytes.data(), bytes.size(), image);
}

}  // namespace platform
