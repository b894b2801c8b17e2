// record/frame_pictures.cpp -- read-back frames turned upright, hashed and written as PPM files.
#include "record/frame_pictures.h"

#include <cstdio>
#include <fstream>

namespace record {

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
    return std::fclose(f) == 0 && written;
}

bool readPpm(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> picture.width >> picture.height >> maxValue) || magic != "P6" || maxValue != 255 ||
        picture.width <= 0 || picture.height <= 0 || picture.width > 16384 || picture.height > 16384)
        return false;
    in.get();  // the one white-space character before the samples
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(picture.rgb.data()),
                                     static_cast<std::streamsize>(picture.rgb.size())));
}

}  // namespace record
