// tools/writers/png_writer.cpp -- PNG files of stored deflate blocks.
#include "tools/writers/png_writer.h"

#include <algorithm>
#include <array>

#include "tools/writers/bmp_writer.h"
#include "tools/writers/tool_error.h"

namespace pack {
namespace {

// Turns an RGBA picture into the bytes of a PNG file, built up in one string. encodePng refuses a
// bad picture first, then lays out the header fields and the filtered rows, has zlibStored wrap
// the rows, and frames each part with putChunk. Two checksums guard different bytes: the CRC-32
// covers a chunk's type and data, the Adler-32 covers the rows as they were before wrapping.
constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr uint8_t bitDepth = 8;
constexpr uint8_t colourTypeRgba = 6;
constexpr size_t maxStoredBlock = 65535; // a stored block's length field is 16 bits

// PNG's numbers are big-endian, unlike the other writers' files.
void putBigU32(std::string &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length field counts the data alone, while the checksum also covers the four type bytes.
// IHDR's 13 data bytes thus give a length of 13 and a CRC over 17 bytes.
void putChunk(std::string &out, const char type[4], const std::string &data) {
    putBigU32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    putBigU32(out, crc32Of(out, typeAt, 4 + data.size()));
}

// A zlib stream (RFC 1950) whose deflate data (RFC 1951) is stored blocks only.
std::string zlibStored(const std::string &raw) {
    std::string out;
    out.push_back(0x78); // deflate, 32 KiB window
    out.push_back(0x01); // no dictionary, fastest level; 0x7801 is a multiple of 31, as FCHECK needs
    size_t at = 0;
    // The body runs at least once, so empty input still gets its final block. 70000 bytes become
    // blocks of 65535 and 4465, and only the second is marked last.
    do {
        const size_t length = std::min(maxStoredBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0); // BFINAL, BTYPE 00: stored
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        // A stored block repeats its length as a one's complement, low byte first: length 5 gives
        // 05 00 FA FF.
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    putBigU32(out, adler32Of(raw));
    return out;
}

} // namespace

uint32_t crc32Of(const std::string &bytes, size_t offset, size_t length) {
    // Built on the first call and then reused. Each entry holds eight bit steps for one byte
    // value, so the loop below takes a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    // The caller must keep offset + length within the string, as nothing here checks it.
    for (size_t i = offset; i < offset + length; ++i)
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32Of(const std::string &bytes) {
    constexpr uint32_t modulus = 65521;
    uint32_t a = 1, b = 0;
    for (const char byte : bytes) {
        a = (a + static_cast<uint8_t>(byte)) % modulus;
        // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the
        // result. The single byte 97 gives a = 98, b = 98 and 0x00620062.
        b = (b + a) % modulus;
    }
    return (b << 16) | a;
}

std::string rgbaImageProblem(const RgbaImage &image) {
    if (image.width < 1 || image.width > maxImageSide || image.height < 1 || image.height > maxImageSide)
        return "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels; each side must lie in 1.." + std::to_string(maxImageSide);
    // The sides are known to be positive here, and the cast makes the product a size_t rather than
    // an int.
    const size_t expected = static_cast<size_t>(image.width) * image.height * 4;
    if (image.pixels.size() != expected)
        return "the picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels has " + std::to_string(image.pixels.size()) + " bytes, not " +
               std::to_string(expected);
    return {};
}

std::string encodePng(const RgbaImage &image) {
    const std::string problem = rgbaImageProblem(image);
    if (!problem.empty())
        failTool("cannot write a PNG picture: " + problem);

    std::string header;
    putBigU32(header, static_cast<uint32_t>(image.width));
    putBigU32(header, static_cast<uint32_t>(image.height));
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourTypeRgba);
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace

    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::string raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // filter type None
        raw.append(reinterpret_cast<const char *>(image.pixels.data()) + y * rowBytes, rowBytes);
    }

    // The array's terminating zero is no part of the signature, hence the - 1.
    std::string out(signature, sizeof signature - 1);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

} // namespace pack
