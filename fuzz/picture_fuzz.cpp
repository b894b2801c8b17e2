// fuzz/picture_fuzz.cpp -- the BMP reader on arbitrary bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ImageRecord image;
    platform::BmpInfo info;
    const bool ok = platform::readBmp(data, size, image, info);
    const size_t expected = ok ? static_cast<size_t>(image.width) * image.height * 3 : 0;
    if (image.pixels.size() != expected || (ok && (image.width <= 0 || image.height <= 0)))
        abort();
    // A refusal always says why.
    if (ok != info.problem.empty())
        abort();
    return 0;
}
