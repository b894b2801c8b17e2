// platform/picture.cpp -- a BMP decoder of our own: every variant read exactly, or refused with its reason.
//
// Every read of the file is checked against its end before it is made; nothing is allocated
// before the header's size has been checked against the limits and, for uncompressed data,
// against the bytes the file really holds.
#include "platform/picture.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/file_read.h"

namespace platform {

namespace {

// Offsets in BMP headers count from two origins: fields of the file header from byte 0, those of
// the info header from byte 14, which is why the code adds this constant before reading the
// latter.
constexpr size_t fileHeaderSize = 14;
constexpr uint32_t coreHeaderSize = 12;      // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr uint32_t infoHeaderSize = 40;      // Windows 3
// This range also contains 40, 52 and 56, so a size counts as OS/2 only after the Windows sizes
// have been ruled out.
constexpr uint32_t os2HeaderMin = 16, os2HeaderMax = 64;

constexpr uint32_t compressionNone = 0, compressionRle8 = 1, compressionRle4 = 2, compressionBitFields = 3,
                   compressionJpeg = 4, compressionPng = 5, compressionAlphaBitFields = 6;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters; the bytes
// 0x34 0x12 give 0x1234. The caller must have checked that the bytes exist.
uint32_t le16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

// Refuses the picture: the reason goes into info.problem, and false comes back.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool refuse(BmpInfo& info, const char* format, ...) {
    // A reason longer than 255 characters is cut, not overrun. The constant false lets a check end
    // with a single return of this call.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    info.problem = text;
    return false;
}

// One colour channel stored as a run of bits inside a 16- or 32-bit pixel.
struct Channel {
    // A default channel has maximum 0 and yields 0 for every pixel.
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;  // the channel's largest value, mask >> shift

    // The value scaled to 0..255, rounded to the nearest (a 5-bit 1 gives 8, 31 gives 255).
    unsigned char from(uint32_t pixel) const {
        // A zero mask is allowed for a single channel; returning early avoids a division by zero.
        if (maximum == 0)
            return 0;
        // Widened to 64 bits because a mask may cover all 32 bits, and such a value times 510
        // would not fit in 32. For a 5-bit channel, 16 gives (16 * 510 + 31) / 62 = 132.
        const uint64_t value = (pixel & mask) >> shift;
        return static_cast<unsigned char>((value * 255 * 2 + maximum) / (2 * uint64_t{maximum}));
    }
};

// False when the mask's bits are not one run.
bool makeChannel(uint32_t mask, Channel& channel) {
    // The zero mask must return before the loop below, which looks for the lowest set bit and
    // would never find one.
    channel = Channel{mask, 0, 0};
    if (mask == 0)
        return true;
    while (((mask >> channel.shift) & 1) == 0)
        ++channel.shift;
    // A run of ones plus one is a power of two and shares no bit with it. Mask 0x7C00 gives shift
    // 10 and maximum 31, and 31 & 32 is 0; mask 0x5 gives 5 & 6 = 4 and is rejected. A full 32-bit
    // mask wraps to 0 and passes.
    channel.maximum = mask >> channel.shift;
    return (channel.maximum & (channel.maximum + 1)) == 0;
}

// Holds the state of one decode. It borrows the file bytes and refers to the caller's info and
// image, so all three must outlive it. The steps depend on each other: readHeaders fills the
// fields, readMasks finds where the headers end, readPalette checks the pixel offset, and only
// then may decodeRows or decodeRle run.
struct Picture {
    Picture(const unsigned char* bytes, size_t length, BmpInfo& header, ImageRecord& record)
        : data(bytes), size(length), info(header), image(record) {}

    const unsigned char* data;
    size_t size;
    BmpInfo& info;
    ImageRecord& image;
    bool os2 = false;                      // an OS/2 2.x header, where compressions 3 and 4 differ
    unsigned char palette[256][3] = {};    // R G B
    Channel channels[3];                   // red, green, blue for 16 and 32 bits

    // The record's row (bottom row 0) of the n-th row stored in the file.
    int recordRow(int64_t storedRow) const {
        // A top-down picture of 10 rows puts stored row 0 in record row 9; a bottom-up one keeps
        // its numbering.
        return static_cast<int>(info.topDown ? info.height - 1 - storedRow : storedRow);
    }
    // No bounds check: callers keep row and x inside the picture, and pixels must already have its
    // full size.
    unsigned char* pixel(int row, int x) {
        return &image.pixels[(static_cast<size_t>(row) * info.width + x) * 3];
    }
    // The limit is the number of entries really read, which can be smaller than the bit depth
    // allows, so a file with 16 colours at 8 bits is refused at index 16.
    bool setIndexed(int row, int x, uint32_t index) {
        if (index >= static_cast<uint32_t>(info.paletteSize))
            return refuse(info, "colour index %u beyond the palette of %d colours in row %d", index,
                          info.paletteSize, row);
        std::memcpy(pixel(row, x), palette[index], 3);
        return true;
    }

    bool readHeaders();
    bool checkCompression();
    bool readMasks(size_t& headersEnd);
    bool readPalette(size_t headersEnd);
    bool decodeRows();
    bool decodeRle();
};

bool Picture::readHeaders() {
    if (size < fileHeaderSize)
        return refuse(info, "a file of %zu bytes is too short for a BMP file header", size);
    if (data[0] != 'B' || data[1] != 'M')
        return refuse(info, "not a BMP file: it starts with bytes 0x%02X 0x%02X, not \"BM\"", data[0], data[1]);
    // Fields go into info as soon as they are read, so a refused picture still reports what was
    // found up to that point.
    info.pixelOffset = le32(data + 10);
    // The info header's own size field takes bytes 14 to 17, so 18 bytes are needed before it can
    // be read.
    if (size < fileHeaderSize + 4)
        return refuse(info, "the file ends inside the info header");
    info.headerSize = le32(data + 14);
    const uint32_t hs = info.headerSize;
    const bool windows = hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124;
    os2 = !windows && hs >= os2HeaderMin && hs <= os2HeaderMax;
    if (hs != coreHeaderSize && !windows && !os2)
        return refuse(info, "header field size is %u: no BMP info header has that size", hs);
    if (size < fileHeaderSize + hs)
        return refuse(info, "the file ends inside the %u-byte info header", hs);
    // From here the whole info header is known to be in the file, so fields need checking only
    // against hs.
    const unsigned char* h = data + fileHeaderSize;
    int64_t width, height;
    if (hs == coreHeaderSize) {
        // The 12-byte header stores unsigned 16-bit sizes, so its height can never be negative and
        // its rows are never top-down.
        width = le16(h + 4);
        height = le16(h + 6);
        info.bitsPerPixel = static_cast<int>(le16(h + 10));
    } else {
        // Sizes are signed 32-bit here, but held in 64 bits so that negating the lowest height,
        // -2147483648, does not overflow.
        width = static_cast<int32_t>(le32(h + 4));
        height = static_cast<int32_t>(le32(h + 8));
        info.bitsPerPixel = static_cast<int>(le16(h + 14));
        // The compression field ends at byte 20 of the header; in a shorter OS/2 header it is
        // absent and compression stays 0, uncompressed.
        if (hs >= 20)
            info.compression = le32(h + 16);
    }
    if (height < 0) {
        info.topDown = true;
        height = -height;
    }
    info.width = static_cast<int>(width);
    // Only the negated lowest height exceeds an int. It is clamped for the report, and the side
    // limit below refuses it using the unclamped value.
    info.height = height > INT32_MAX ? INT32_MAX : static_cast<int>(height);
    if (width <= 0 || height <= 0)
        return refuse(info, "header field %s is %lld", width <= 0 ? "width" : "height",
                      static_cast<long long>(width <= 0 ? width : height));
    if (width > maxPictureSide || height > maxPictureSide)
        return refuse(info, "a picture of %lld x %lld pixels is larger than %d pixels a side",
                      static_cast<long long>(width), static_cast<long long>(height), maxPictureSide);
    return checkCompression();
}

// Passes only combinations the later steps can handle: palettes are sized by 1 << bits, and the
// row decoder treats every depth it has no case for as 16 or 32 bits.
bool Picture::checkCompression() {
    const int bits = info.bitsPerPixel;
    const uint32_t c = info.compression;
    const char* name = compressionName(c);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse(info, "bit depth %d is not supported (1, 4, 8, 16, 24 or 32)", bits);
    // Must come before the switch, where 3 would be taken for bit fields and 4 would be named
    // JPEG.
    if (os2 && (c == 3 || c == 4))
        return refuse(info, "compression %u (%s) is not supported", c, c == 3 ? "OS/2 Huffman" : "OS/2 RLE24");
    switch (c) {
    case compressionNone:
        return true;
    case compressionRle8:
    case compressionRle4: {
        const int needed = c == compressionRle8 ? 8 : 4;
        if (bits != needed)
            return refuse(info, "compression %u (%s) at bit depth %d: it needs bit depth %d", c, name, bits, needed);
        // RLE data may skip pixels, so the file's length says nothing about the picture's size and
        // cannot limit the allocation. The limit of 4096 * 4096 pixels keeps it to 50331648 bytes.
        // The product is taken in 64 bits.
        if (int64_t{info.width} * info.height > maxRlePixels)
            return refuse(info, "an RLE picture of %d x %d pixels is larger than %lld pixels", info.width,
                          info.height, static_cast<long long>(maxRlePixels));
        return true;
    }
    case compressionBitFields:
    case compressionAlphaBitFields:
        if (bits != 16 && bits != 32)
            return refuse(info, "compression %u (%s) at bit depth %d: it needs bit depth 16 or 32", c, name, bits);
        return true;
    default:
        return refuse(info, "compression %u (%s) is not supported", c, name);
    }
}

bool Picture::readMasks(size_t& headersEnd) {
    // Default for the cases where no masks follow the header; readPalette looks for the palette at
    // this position.
    headersEnd = fileHeaderSize + info.headerSize;
    const int bits = info.bitsPerPixel;
    if (bits != 16 && bits != 32)
        return true;
    uint32_t masks[3];
    if (info.compression == compressionNone) {
        // The default layouts: 5-5-5 in 16 bits, 8-8-8 in 32 bits; any header masks are ignored.
        const uint32_t defaults16[3] = {0x7C00, 0x03E0, 0x001F}, defaults32[3] = {0xFF0000, 0xFF00, 0xFF};
        std::memcpy(masks, bits == 16 ? defaults16 : defaults32, sizeof masks);
    } else {
        // A 40-byte header is followed by the masks (three, or four with alpha); longer headers hold them.
        const size_t count = info.compression == compressionAlphaBitFields ? 4 : 3;
        // Byte 54 either way: the masks follow a 40-byte header directly, and longer headers keep
        // them at the same place as fields of their own.
        const size_t at = fileHeaderSize + infoHeaderSize;
        // Three masks need a header of 52 bytes, four need 56. After a 40-byte header they end at
        // byte 66 or 70, and headersEnd moves there so that they are not taken for pixels. The
        // fourth mask only counts towards this room; its value is not read.
        if (info.headerSize < infoHeaderSize + 4 * count) {
            if (info.headerSize != infoHeaderSize)
                return refuse(info, "compression %u (%s) with a %u-byte header that has no room for its masks",
                              info.compression, compressionName(info.compression), info.headerSize);
            headersEnd = at + 4 * count;
            if (size < headersEnd)
                return refuse(info, "the file ends inside the bit field masks");
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = le32(data + at + 4 * i);
        if ((masks[0] | masks[1] | masks[2]) == 0)
            return refuse(info, "bit field masks are all zero");
    }
    static const char* const channelNames[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        // Such bits could never be set in a 16-bit pixel, and the channel's maximum would be too
        // large, making the colours too dark.
        if (bits == 16 && masks[i] > 0xFFFF)
            return refuse(info, "%s mask 0x%08X is wider than the 16-bit pixel", channelNames[i], masks[i]);
        if (!makeChannel(masks[i], channels[i]))
            return refuse(info, "%s mask 0x%08X is not one run of bits", channelNames[i], masks[i]);
    }
    return true;
}

bool Picture::readPalette(size_t headersEnd) {
    // Both offset checks apply to every depth, so they precede the early return for pictures
    // without a palette. They keep the subtractions pixelOffset - headersEnd and size -
    // pixelOffset, here and in the decoders, from wrapping round.
    if (info.pixelOffset < headersEnd)
        return refuse(info, "header field offset is %u, inside the %zu bytes of headers", info.pixelOffset,
                      headersEnd);
    if (info.pixelOffset > size)
        return refuse(info, "header field offset is %u, beyond the end of the %zu-byte file", info.pixelOffset,
                      size);
    if (info.bitsPerPixel > 8)
        return true;
    // The palette lies between the headers and the pixels; it may be shorter than the depth allows
    // (colours used, or a pixel offset that leaves room for fewer).
    const uint32_t largest = 1u << info.bitsPerPixel;
    uint32_t declared = largest;
    // The colours-used field fills bytes 32 to 35 of the header, so shorter headers lack it. Zero
    // there means the full number for the depth.
    if (info.headerSize >= 36 && le32(data + fileHeaderSize + 32) != 0)
        declared = le32(data + fileHeaderSize + 32);  // colours used
    if (declared > largest)
        declared = largest;  // entries beyond the depth can never be used
    const size_t entrySize = info.headerSize == coreHeaderSize ? 3 : 4;
    // With a 40-byte header and pixels at byte 118, (118 - 54) / 4 leaves room for 16 entries,
    // even at 8 bits where 256 are declared. Taking the smaller number also keeps the reads below
    // inside the file.
    const size_t room = (info.pixelOffset - headersEnd) / entrySize;
    const size_t count = declared < room ? declared : room;
    if (count == 0)
        return refuse(info, "bit depth %d needs a palette, and the file has none", info.bitsPerPixel);
    info.paletteSize = static_cast<int>(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + headersEnd + i * entrySize;  // B G R (reserved)
        palette[i][0] = entry[2];
        palette[i][1] = entry[1];
        palette[i][2] = entry[0];
    }
    return true;
}

bool Picture::decodeRows() {
    const int bits = info.bitsPerPixel;
    const int width = info.width, height = info.height;
    // Stored rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits use 9 bytes and occupy
    // 12.
    const int64_t rowBytes = (int64_t{width} * bits + 31) / 32 * 4;
    const int64_t usedBytes = (int64_t{width} * bits + 7) / 8;  // the last row may go without its padding
    const int64_t available = static_cast<int64_t>(size - info.pixelOffset);
    // Checked before the allocation, so a small file cannot claim a large picture. Two rows of 12
    // bytes with 9 used need 21. With 20 available, 20 / 12 = 1 whole row is present, so stored
    // row 1 is the one reported.
    if (rowBytes * (height - 1) + usedBytes > available) {
        const int64_t wholeRows = available / rowBytes;
        return refuse(info, "the pixel data is cut short in row %d: %lld of %lld bytes present",
                      recordRow(wholeRows), static_cast<long long>(available),
                      static_cast<long long>(rowBytes * height));
    }
    image.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int stored = 0; stored < height; ++stored) {
        const int row = recordRow(stored);
        const unsigned char* in = data + info.pixelOffset + rowBytes * stored;
        for (int x = 0; x < width; ++x) {
            unsigned char* out = pixel(row, x);
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const int bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, so the low half is taken; x = 2 takes the high
                // half.
                const uint32_t index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (!setIndexed(row, x, index))
                    return false;
                break;
            }
            case 24:
                // The file stores blue, green, red; the record wants red first.
                out[0] = in[x * 3 + 2];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3];
                break;
            default: {
                const uint32_t value = bits == 16 ? le16(in + x * 2) : le32(in + x * 4);
                for (int i = 0; i < 3; ++i)
                    out[i] = channels[i].from(value);
                break;
            }
            }
        }
    }
    return true;
}

// RLE8 and RLE4. Two-byte codes: a count and a colour (a run), or 0 and an escape: 0 end of row,
// 1 end of picture, 2 a delta (two more bytes: right, then on by rows), 3 or more: that many
// pixels stored as they are, padded to an even number of bytes. Pixels that the data skips stay
// black. Rows follow the file's order, top-down ones too.
bool Picture::decodeRle() {
    const bool four = info.compression == compressionRle4;
    const int width = info.width, height = info.height;
    image.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    // Stays at or below size throughout, since each advance is preceded by a check; the unsigned
    // size - at relies on that. Every pass consumes at least two bytes, so the loop ends.
    size_t at = info.pixelOffset;
    // Between codes x is at most width and y at most height. y equals height only after the last
    // row has been ended, and then no more pixels are accepted.
    int64_t x = 0, y = 0;  // y counts stored rows
    for (;;) {
        if (size - at < 2) {
            // A stream that stops where the picture is complete has only lost its end mark.
            if (y >= height || (y == height - 1 && x == width))
                return true;
            return refuse(info, "the RLE data ends in row %d, before the end of the picture", recordRow(y));
        }
        const uint32_t count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0 || code >= 3) {
            const bool run = count > 0;
            const uint32_t n = run ? count : code;
            if (y >= height)
                return refuse(info, "RLE data past the last row");
            // A full row does not move on by itself: x stays at width until an end of row or a
            // delta, and further pixels are refused rather than wrapped.
            if (x + n > static_cast<uint32_t>(width))
                return refuse(info, "RLE run past the end of row %d", recordRow(y));
            const unsigned char* literal = data + at;
            if (!run) {
                // Five RLE4 pixels take 3 bytes, padded to 4; three RLE8 pixels take 3, also
                // padded to 4.
                const size_t bytes = four ? (n + 1) / 2 : n;
                const size_t padded = bytes + bytes % 2;
                if (size - at < bytes)
                    return refuse(info, "the RLE data ends in row %d, inside a run", recordRow(y));
                // The padding byte may be missing at the very end of the file; then only the real
                // bytes are consumed and at lands on size.
                at += size - at < padded ? bytes : padded;
            }
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t index;
                if (four) {
                    // An RLE4 run alternates the two halves of its code byte, high half first:
                    // count 5 with code 0x12 gives 1, 2, 1, 2, 1.
                    const unsigned char pair = run ? static_cast<unsigned char>(code) : literal[i / 2];
                    index = i % 2 == 0 ? pair >> 4 : pair & 0x0F;
                } else {
                    index = run ? code : literal[i];
                }
                if (!setIndexed(recordRow(y), static_cast<int>(x + i), index))
                    return false;
            }
            x += n;
            continue;
        }
        switch (code) {
        case 0:  // end of row
            if (y >= height)
                return refuse(info, "RLE end of row past the last row");
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            // Accepted at any position; pixels and rows not reached keep the black of the initial
            // fill.
            return true;
        default: {  // delta
            if (y >= height)
                return refuse(info, "RLE data past the last row");
            if (size - at < 2)
                return refuse(info, "the RLE data ends in row %d, inside a delta", recordRow(y));
            // Taken before y moves, so that a refusal names the row the delta started from.
            const int fromRow = recordRow(y);
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width)
                return refuse(info, "RLE delta past the end of row %d", fromRow);
            // Landing exactly at the start of the row after the last is allowed, the same position
            // an end of row leaves after the last row.
            if (y > height || (y == height && x > 0))
                return refuse(info, "RLE delta from row %d past the last row", fromRow);
            break;
        }
        }
    }
}

}  // namespace

const char* compressionName(uint32_t compression) {
    switch (compression) {
    case compressionNone: return "none";
    case compressionRle8: return "RLE8";
    case compressionRle4: return "RLE4";
    case compressionBitFields: return "bit fields";
    case compressionJpeg: return "JPEG";
    case compressionPng: return "PNG";
    case compressionAlphaBitFields: return "alpha bit fields";
    case 11: return "CMYK";
    case 12: return "CMYK RLE8";
    case 13: return "CMYK RLE4";
    default: return "unknown";
    }
}

bool readBmp(const unsigned char* data, size_t size, ImageRecord& image, BmpInfo& info) {
    // Both results are cleared first, so nothing from an earlier call survives. This releases the
    // old pixels, so data must not point into them.
    image = ImageRecord{};
    info = BmpInfo{};
    // A null pointer is treated as an empty file, which readHeaders refuses before touching any
    // byte.
    if (!data)
        size = 0;
    Picture picture(data, size, info, image);
    size_t headersEnd = 0;
    // The chain stops at the first refusal, so info.problem keeps that step's reason. The order
    // matters, as readPalette needs the headersEnd that readMasks sets.
    bool ok = picture.readHeaders() && picture.readMasks(headersEnd) && picture.readPalette(headersEnd);
    if (ok) {
        ok = info.compression == compressionRle8 || info.compression == compressionRle4 ? picture.decodeRle()
                                                                                         : picture.decodeRows();
    }
    if (!ok) {
        // A decoder can fail after filling part of the pixels; the caller gets an empty image
        // instead, while info keeps the headers and the reason.
        image = ImageRecord{};
        return false;
    }
    image.width = info.width;
    image.height = info.height;
    return true;
}

bool readBmp(const unsigned char* data, size_t size, ImageRecord& image) {
    BmpInfo info;
    return readBmp(data, size, image, info);
}

bool readBmpFile(const char* path, ImageRecord& image, BmpInfo& info) {
    // Cleared here as well because the two file refusals below return without reaching readBmp.
    image = ImageRecord{};
    info = BmpInfo{};
    platform::FileBytes bytes;
    int readError = 0;
    if (!platform::readWholeFile(path, bytes, &readError))
        return refuse(info, "cannot open the file: %s", path ? strerror(errno) : "no name");
    // An error during reading is reported separately from a failed open, so that partly read bytes
    // are not decoded as if they were the whole file.
    if (readError != 0)
        return refuse(info, "cannot read the file: %s", strerror(readError));
    return readBmp(bytes.data(), bytes.size(), image, info);
}

bool readBmpFile(const char* path, ImageRecord& image) {
    BmpInfo info;
    return readBmpFile(path, image, info);
}

}  // namespace platform
