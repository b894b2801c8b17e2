// record/frame_pictures.cpp -- read-back frames turned upright, hashed and written as PPM files.
#include "record/frame_pictures.h"

#include <cstdio>

#include "platform/file_read.h"

namespace record {

// Converts frames from GL's bottom-up RGBA into top-down RGB pictures, which can be hashed or
// stored as binary PPM. Alpha is dropped on the way, so it affects neither hash nor file. Reading
// takes the header apart number by number and fills the caller's picture only once everything has
// been checked.
void rgbaRowToRgb(const uint8_t *rgba, uint8_t *rgb, int width) {
    for (int x = 0; x < width; ++x) {
        rgb[x * 3] = rgba[x * 4];
        rgb[x * 3 + 1] = rgba[x * 4 + 1];
        rgb[x * 3 + 2] = rgba[x * 4 + 2];
    }
}

Picture uprightPicture(const std::vector<uint8_t> &bottomUpRgba, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<size_t>(width) * height * 3);
    // The source row is counted from the end: at height 600, picture row 0 comes from row 599. The
    // input must hold width * height * 4 bytes.
    for (int y = 0; y < height; ++y)
        rgbaRowToRgb(bottomUpRgba.data() + static_cast<size_t>(height - 1 - y) * width * 4,
                     p.rgb.data() + static_cast<size_t>(y) * width * 3, width);
    return p;
}

uint64_t frameHash(const std::vector<uint8_t> &rgb) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint8_t byte : rgb) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool writePpm(const std::string &path, const Picture &picture) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", picture.width, picture.height);
    const bool written = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), f) == picture.rgb.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes, so
    // a full disk may show only here.
    return std::fclose(f) == 0 && written;
}

namespace {

bool ppmSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A header number after white space, at most 5 digits (a side or the maximum value), at `at`.
bool ppmNumber(const uint8_t *data, size_t size, size_t &at, int &value) {
    while (at < size && ppmSpace(data[at]))
        ++at;
    int digits = 0;
    value = 0;
    // Stopping after five digits keeps value within int; a sixth digit then fails the white-space
    // test below, so "100000" is refused.
    for (; at < size && data[at] >= '0' && data[at] <= '9' && digits < 5; ++at, ++digits)
        value = value * 10 + (data[at] - '0');
    return digits > 0 && (at == size || ppmSpace(data[at]));
}

} // namespace

bool readPpm(const uint8_t *data, size_t size, Picture &picture) {
    if (size < 2 || data[0] != 'P' || data[1] != '6')
        return false;
    size_t at = 2;
    int width = 0, height = 0, maxValue = 0;
    if (!ppmNumber(data, size, at, width) || !ppmNumber(data, size, at, height) ||
        !ppmNumber(data, size, at, maxValue) || width <= 0 || height <= 0 || maxValue != 255 || at == size)
        return false;
    ++at;  // the one white-space character before the samples
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    // at is at most size here, so the subtraction cannot wrap. Bytes beyond the samples are
    // ignored.
    if (size - at < bytes)
        return false;
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(data + at, data + at + bytes);
    return true;
}

bool readPpmFile(const std::string &path, Picture &picture) {
    platform::FileBytes bytes;
    int readError = 0;
    return platform::readWholeFile(path.c_str(), bytes, &readError) && readError == 0 &&
           readPpm(bytes.data(), bytes.size(), picture);
}

} // namespace record
