// tools/writers/bmp_writer.cpp -- writes 24-bit uncompressed BMP pictures.
#include "tools/writers/bmp_writer.h"

#include "tools/writers/byte_sink.h"
#include "tools/writers/tool_error.h"

namespace pack {
namespace {

constexpr uint32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint16_t bitsPerPixel = 24;
constexpr uint32_t uncompressed = 0;      // BI_RGB
// 72 / 0.0254 is 2834.6, rounded up.
constexpr int32_t pixelsPerMetre = 2835;  // 72 dots per inch

// BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
size_t rowBytes(int width) { return (static_cast<size_t>(width) * 3 + 3) / 4 * 4; }

}  // namespace

// Returns an empty string when the picture can be written. The sides are tested first, so the byte
// count below is worked out from positive, bounded numbers.
std::string imageProblem(const Image& image) {
    if (image.width < 1 || image.width > maxImageSide || image.height < 1 || image.height > maxImageSide)
        return "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels; each side must lie in 1.." + std::to_string(maxImageSide);
    size_t expected = static_cast<size_t>(image.width) * image.height * 3;
    if (image.pixels.size() != expected)
        return "the picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels has " + std::to_string(image.pixels.size()) + " bytes, not " +
               std::to_string(expected);
    return {};
}

std::string encodeBmp(const Image& image) {
    std::string problem = imageProblem(image);
    if (!problem.empty())
        failTool("cannot write a BMP picture: " + problem);

    size_t stride = rowBytes(image.width);
    size_t dataSize = stride * image.height;
    std::string out;
    // This is the exact size of the finished file, so the string does not have to grow while the
    // pixels are appended.
    out.reserve(fileHeaderSize + infoHeaderSize + dataSize);

    putU8(out, 'B');
    putU8(out, 'M');
    // The whole file, headers included: a 2 x 2 picture has two rows of 8 bytes and gives 14 + 40
    // + 16 = 70.
    putU32(out, static_cast<uint32_t>(fileHeaderSize + infoHeaderSize + dataSize));
    putU32(out, 0);  // two reserved 16-bit fields
    // Where the pixels begin, byte 54: they follow the headers directly because a 24-bit picture
    // has no palette.
    putU32(out, fileHeaderSize + infoHeaderSize);

    putU32(out, infoHeaderSize);
    putI32(out, image.width);
    putI32(out, image.height);  // positive: the first row stored is the bottom one
    putU16(out, 1);             // planes
    putU16(out, bitsPerPixel);
    putU32(out, uncompressed);
    putU32(out, static_cast<uint32_t>(dataSize));
    putI32(out, pixelsPerMetre);
    putI32(out, pixelsPerMetre);
    putU32(out, 0);  // colours used: none, no palette
    putU32(out, 0);  // important colours: all

    // Between 0 and 3 bytes, and 0 when the width is a multiple of four.
    const size_t padding = stride - static_cast<size_t>(image.width) * 3;
    // Image also keeps its bottom row first, so the rows go out in order without a flip.
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* rgb = image.pixels.data() + static_cast<size_t>(row) * image.width * 3;
        for (int x = 0; x < image.width; ++x, rgb += 3) {
            // BMP stores blue, green, red, the reverse of the order in Image.
            putU8(out, rgb[2]);
            putU8(out, rgb[1]);
            putU8(out, rgb[0]);
        }
        out.append(padding, '\0');
    }
    return out;
}

}  // namespace pack
