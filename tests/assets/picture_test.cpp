// tests/assets/picture_test.cpp -- the BMP reader that texture loading relies on: every variant
// decoded exactly, or refused with its reason.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include "fixtures/bmp_builder.h"
#include "fixtures/chunk_builder.h"
#include "tests/support/test_paths.h"

namespace {

namespace bmp = testsupport::bmp;
namespace ch = testsupport::chunks;
namespace rle = testsupport::bmp::rle;

// Three by two, an odd width so 24-bit rows need padding; bottom row first.
const bmp::Picture sixColours = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
    {{255, 255, 255}, {0, 0, 0}, {8, 12, 16}},
};
// For 1-bit files, whose palette has room for two colours only. It keeps the 3 by 2 size of
// sixColours because the variant test expects that size for whichever picture it is given.
const bmp::Picture twoColours = {
    {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}},
    {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}},
};
// Five by three in colours every channel depth holds exactly (0 and 255 only); runs and single
// pixels, so RLE writes both runs and literals. Its bottom row differs from its top row.
const bmp::Picture primaries = {
    {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
    {{0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 255, 0}, {0, 0, 0}},
    {{255, 255, 255}, {0, 255, 255}, {255, 0, 255}, {0, 0, 0}, {0, 0, 0}},
};
// Thirteen wide: a 1-bit row fills one byte and part of the next.
const bmp::Picture wideTwoColours = {
    {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0},
     {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
    {{255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0},
     {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}},
};
// Gives a 1-bit file a palette of a single entry, fewer than the two its depth allows.
const bmp::Picture oneColour = bmp::solid(3, 2, {40, 80, 120});

// The record: packed R G B, bottom row first.
std::vector<unsigned char> expectedPixels(const bmp::Picture& picture) {
    // A Picture already lists its bottom row first, so the rows are appended as they stand. No row
    // padding is added, which means a reader that let the file's padding through would fail the
    // comparison.
    std::vector<unsigned char> pixels;
    for (const auto& row : picture)
        for (const auto& p : row)
            pixels.insert(pixels.end(), p.begin(), p.end());
    return pixels;
}

platform::ImageRecord read(const std::string& bytes, bool& ok, platform::BmpInfo& info) {
    // The copy ends exactly at the file's last byte. A std::string keeps a terminating zero behind
    // its contents, which could hide a read one byte past the end. An empty string gives size 0,
    // possibly with a null pointer.
    const std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    platform::ImageRecord image;
    ok = platform::readBmp(exact.data(), exact.size(), image, info);
    return image;
}

platform::ImageRecord read(const std::string& bytes, bool& ok) {
    // For tests that need only the pixels and the result; the header fields and the refusal's
    // reason are dropped.
    platform::BmpInfo info;
    return read(bytes, ok, info);
}

// Patches four bytes of a file.
std::string withWord(std::string bytes, size_t at, uint32_t value) { return bytes.replace(at, 4, ch::u32(value)); }

// Holds a pointer, not a copy, so the picture has to outlive the test run; the table points at
// constants of namespace scope.
struct VariantCase {
    const char* name;
    bmp::Layout layout;
    const bmp::Picture* picture;
};

class BmpVariantTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(BmpVariantTest, DeliversPackedRgbBottomRowFirst) {
    const auto& p = GetParam();
    bool ok = false;
    const platform::ImageRecord image = read(bmp::file(*p.picture, p.layout), ok);
    ASSERT_TRUE(ok);
    // Both pictures in the variant table are 3 by 2, so the size is written out here. A picture of
    // another size belongs in the format table, whose test takes the size from the picture.
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, expectedPixels(*p.picture));
}

// The colour (8, 12, 16) survives the 5-6-5 layout: it is stored as 1 of 31, 3 of 63 and 2 of 31,
// which scale back to 8.2, 12.1 and 16.5 out of 255, and the whole parts are the original values.
// Palette1 takes twoColours because one bit can tell only two entries apart.
const VariantCase variantCases[] = {
    {"Rgb24", bmp::Layout::Rgb24, &sixColours},
    {"TopDown24", bmp::Layout::TopDown24, &sixColours},
    {"Core24", bmp::Layout::Core24, &sixColours},
    {"Rgb32", bmp::Layout::Rgb32, &sixColours},
    {"BitFields32", bmp::Layout::BitFields32, &sixColours},
    {"BitFields565", bmp::Layout::BitFields565, &sixColours},
    {"Palette8", bmp::Layout::Palette8, &sixColours},
    {"Palette4", bmp::Layout::Palette4, &sixColours},
    {"Palette1", bmp::Layout::Palette1, &twoColours},
    {"Rle8", bmp::Layout::Rle8, &sixColours},
};
INSTANTIATE_TEST_SUITE_P(Table, BmpVariantTest, ::testing::ValuesIn(variantCases),
                         [](const ::testing::TestParamInfo<VariantCase>& p) { return std::string(p.param.name); });

// Every header, depth, compression, mask layout and row order a file may have, built by the
// builder and compared pixel by pixel with the picture it was built from.
struct FormatCase {
    const char* name;
    const bmp::Picture* picture;
    bmp::Format format;
};

class BmpFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BmpFormatTest, DecodesExactly) {
    const auto& p = GetParam();
    bool ok = false;
    platform::BmpInfo info;
    const platform::ImageRecord image = read(bmp::encode(*p.picture, p.format), ok, info);
    // The reason is printed on failure, so a refused format says why. On success it must be empty,
    // since callers can read it as the explanation of a refusal.
    ASSERT_TRUE(ok) << info.problem;
    EXPECT_TRUE(info.problem.empty());
    // Width is the length of the first row and height the number of rows. The height is expected
    // to be positive for top-down files too, although BMP marks those with a negative height in
    // the header.
    EXPECT_EQ(image.width, static_cast<int>((*p.picture)[0].size()));
    EXPECT_EQ(image.height, static_cast<int>(p.picture->size()));
    EXPECT_EQ(image.pixels, expectedPixels(*p.picture));
}

// Compression uses BMP's own numbers: 0 for none, 1 for RLE8, 2 for RLE4, 3 for bit fields and 6
// for alpha bit fields. The masks are in the order red, green, blue, alpha. The palette fields are
// not listed and keep the defaults that withPalette overrides.
bmp::Format fmt(uint32_t headerSize, int bits, uint32_t compression = 0, bool topDown = false,
                std::array<uint32_t, 4> masks = {}) {
    return {headerSize, bits, compression, topDown, masks};
}

// Works on its own copy, so the format passed in is unchanged. With -1 entries the palette has
// just the picture's own colours, 8 for primaries. Setting coloursUsedZero leaves the header's
// count at 0, which in BMP stands for the full 2 to the power of the bit depth, so a short
// palette's real length shows only in the pixel offset.
bmp::Format withPalette(bmp::Format f, int entries, bool coloursUsedZero = false) {
    f.paletteEntries = entries;
    f.coloursUsedZero = coloursUsedZero;
    return f;
}

// The picture has to fit the depth, because the comparison allows no rounding. primaries uses only
// 0 and 255 and suits any channel width; sixColours contains 8, 12 and 16, which four bits per
// channel could not hold, so it appears only with palettes or with channels of at least 5, 6 and 5
// bits.
const FormatCase formatCases[] = {
    // Uncompressed, every depth, 40-byte header, odd width.
    {"Bits1", &wideTwoColours, fmt(40, 1)},
    {"Bits4", &primaries, fmt(40, 4)},
    {"Bits8", &primaries, fmt(40, 8)},
    {"Bits16Default555", &primaries, fmt(40, 16)},
    {"Bits24", &primaries, fmt(40, 24)},
    {"Bits32DefaultBgrx", &primaries, fmt(40, 32)},
    // Top-down rows.
    {"TopDownBits1", &wideTwoColours, fmt(40, 1, 0, true)},
    {"TopDownBits4", &primaries, fmt(40, 4, 0, true)},
    {"TopDownBits8", &primaries, fmt(40, 8, 0, true)},
    {"TopDownBits16", &primaries, fmt(40, 16, 0, true)},
    {"TopDownBits32", &primaries, fmt(40, 32, 0, true)},
    // RLE, bottom-up and top-down.
    {"Rle8", &primaries, fmt(40, 8, 1)},
    {"Rle4", &primaries, fmt(40, 4, 2)},
    {"Rle8TopDown", &primaries, fmt(40, 8, 1, true)},
    {"Rle4TopDown", &primaries, fmt(40, 4, 2, true)},
    {"Rle8SixColours", &sixColours, fmt(40, 8, 1)},
    // Bit fields: masks after a 40-byte header, inside 52, 56, 108 and 124-byte ones.
    {"BitFields16_565", &sixColours, fmt(40, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0})},
    {"BitFields16_444", &primaries, fmt(40, 16, 3, false, {0x0F00, 0x00F0, 0x000F, 0})},
    {"BitFields32Rgbx", &primaries, fmt(40, 32, 3, false, {0xFF000000, 0x00FF0000, 0x0000FF00, 0})},
    {"BitFields32TenBits", &sixColours, fmt(40, 32, 3, false, {0x3FF00000, 0x000FFC00, 0x000003FF, 0})},
    {"BitFields16Header52", &sixColours, fmt(52, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0})},
    {"BitFields32V4TopDown", &primaries, fmt(108, 32, 3, true, {0x0000FF00, 0x00FF0000, 0xFF000000, 0})},
    {"BitFields32V5", &sixColours, fmt(124, 32, 3, false, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000})},
    // Alpha bit fields: the colour masks count, the alpha mask is dropped.
    {"AlphaBitFields16_1555", &primaries, fmt(40, 16, 6, false, {0x7C00, 0x03E0, 0x001F, 0x8000})},
    {"AlphaBitFields32Abgr", &sixColours, fmt(40, 32, 6, false, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000})},
    {"AlphaBitFields32Header56", &sixColours, fmt(56, 32, 6, false, {0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF})},
    {"AlphaBitFields32V5", &primaries, fmt(124, 32, 6, false, {0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF})},
    // OS/2 1.x (3-byte palette entries) and 2.x headers; Windows v4 and v5 headers.
    {"Os2Core1", &twoColours, fmt(12, 1)},
    {"Os2Core4", &primaries, fmt(12, 4)},
    {"Os2Core8", &primaries, fmt(12, 8)},
    {"Os2Core24", &primaries, fmt(12, 24)},
    {"Os2Header16", &primaries, fmt(16, 24)},
    {"Os2Header64Palette8", &primaries, fmt(64, 8)},
    {"Os2Header64Rle8", &primaries, fmt(64, 8, 1)},
    {"V4Bits24", &primaries, fmt(108, 24)},
    {"V5Palette8", &primaries, fmt(124, 8)},
    {"V5Rle4TopDown", &primaries, fmt(124, 4, 2, true)},
    // Palettes: shorter than the depth allows, padded to it, or sized only by the pixel offset.
    {"Palette8ShortColoursUsed", &primaries, withPalette(fmt(40, 8), -1)},
    {"Palette8Full", &primaries, withPalette(fmt(40, 8), 256)},
    {"Palette8SizedByOffset", &primaries, withPalette(fmt(40, 8), -1, true)},
    {"Palette4SizedByOffset", &primaries, withPalette(fmt(40, 4), -1, true)},
    {"Palette1OneColour", &oneColour, fmt(40, 1)},
    {"Bits24WithPalette", &primaries, withPalette(fmt(40, 24), 4)},
};

INSTANTIATE_TEST_SUITE_P(Table, BmpFormatTest, ::testing::ValuesIn(formatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.name); });

// Every compression value at every bit depth: the combinations BMP defines decode exactly, every
// other one is refused with a reason that names the compression or the depth.
TEST(BmpReader, EveryCompressionAtEveryBitDepthIsReadExactlyOrRefusedWithItsReason) {
    struct Valid {
        uint32_t compression;
        int bits;
    };
    // These twelve pairs are the ones that must decode. The loops below try 11 depths with 12
    // compression values, 132 combinations, so the other 120 must be refused.
    const Valid valid[] = {{0, 1}, {0, 4}, {0, 8}, {0, 16}, {0, 24}, {0, 32}, {1, 8},
                           {2, 4}, {3, 16}, {3, 32}, {6, 16}, {6, 32}};
    for (const int bits : {0, 1, 2, 4, 8, 15, 16, 24, 32, 48, 64}) {
        for (const uint32_t compression : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 11u, 12u, 13u, 0x47504A4Du}) {
            // Names the pair in any failure message; otherwise a failure inside the two loops
            // would not tell which combination it came from.
            SCOPED_TRACE("compression " + std::to_string(compression) + ", " + std::to_string(bits) + " bits");
            bool defined = false;
            for (const Valid& v : valid)
                defined = defined || (v.compression == compression && v.bits == bits);
            // Bit fields get a 5-6-5 or 8-8-8 layout; RGB and palettes need none.
            std::array<uint32_t, 4> masks = {};
            // Decided by the compression alone, so undefined pairs such as bit fields at 24 bits
            // get well-formed masks as well. Their refusal then has to come from the depth or the
            // compression, not from masks that are all zero.
            if (compression == 3 || compression == 6)
                masks = bits == 16 ? std::array<uint32_t, 4>{0xF800, 0x07E0, 0x001F, 0}
                                   : std::array<uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
            const bmp::Picture& picture = bits == 1 ? twoColours : primaries;
            bool ok = false;
            platform::BmpInfo info;
            const platform::ImageRecord image = read(bmp::encode(picture, fmt(40, bits, compression, false, masks)),
                                                     ok, info);
            // Checked before the outcome is looked at: a refused file must still report the depth
            // and compression that its header holds.
            EXPECT_EQ(info.bitsPerPixel, bits);
            EXPECT_EQ(info.compression, compression);
            if (defined) {
                EXPECT_TRUE(ok) << info.problem;
                EXPECT_EQ(image.pixels, expectedPixels(picture));
            } else {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(image.pixels.empty());
                // The space after the number stops a short one from matching a longer one:
                // "compression 1 " is not found in "compression 12 (", nor "bit depth 1 " in "bit
                // depth 16 ".
                const bool namesIt =
                    info.problem.find("compression " + std::to_string(compression) + " ") != std::string::npos ||
                    info.problem.find("bit depth " + std::to_string(bits) + " ") != std::string::npos;
                EXPECT_TRUE(namesIt) << info.problem;
            }
        }
    }
}

// An 8-bit RLE file of the given size whose pixel data is `stream` (palette: primaries' colours).
std::string rle8(const std::string& stream, int width = 3, int height = 2, bool topDown = false) {
    // The stream goes in as given, unchecked, so a case can write runs that break the rules. Width
    // and height describe the picture the header claims, not what the stream fills. The palette
    // has 8 colours, so indices from 8 up are out of range.
    bmp::Format f = fmt(40, 8, 1, topDown);
    return bmp::withPixels(f, width, height, bmp::paletteOf(primaries), stream);
}
// The same for 4 bits per pixel, where the value byte of a run holds two colour indices, one in
// each half.
std::string rle4(const std::string& stream, int width = 3, int height = 2) {
    return bmp::withPixels(fmt(40, 4, 2), width, height, bmp::paletteOf(primaries), stream);
}

// The reject table patches these files at fixed byte offsets. This one has 54 bytes of headers and
// two rows of 12 bytes, 9 of colour and 3 of padding, 78 in all. The constants must stay above the
// table, because objects of namespace scope that need code to build them are initialised in the
// order they are written.
const std::string valid = bmp::file(sixColours, bmp::Layout::Rgb24);
const std::string validPalette8 = bmp::encode(primaries, fmt(40, 8));
// Its three colour masks follow the 40-byte info header, at offsets 54, 58 and 62, where the mask
// cases overwrite them.
const std::string validBitFields = bmp::encode(primaries, fmt(40, 32, 3, false, {0xFF0000, 0xFF00, 0xFF, 0}));
// The meaning of compression 3 and 4 depends on the header: with these 64 bytes they are OS/2
// Huffman and RLE24, with a 40-byte header bit fields and JPEG. The OS/2 cases therefore start
// from this file and not from the plain one.
const std::string validOs2Header64 = bmp::encode(twoColours, fmt(64, 1));
// Fills one row of the default 3-pixel width and moves to the next, so a case can put its mistake
// in row 1 or after the last row.
const std::string rowOfThree = rle::run(3, 0) + rle::endOfRow();

struct RejectCase {
    const char* name;
    std::string bytes;
    const char* reason;  // the refusal's text, or a distinctive part of it
};

class BmpRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(BmpRejectTest, FailsCleanlyWithItsReason) {
    // Starts as the opposite of what is expected, so a false afterwards can only have come from
    // the reader. The image must come back with zero size and no pixels, even where the fault lies
    // in a later row and earlier ones could be decoded.
    bool ok = true;
    platform::BmpInfo info;
    const platform::ImageRecord image = read(GetParam().bytes, ok, info);
    EXPECT_FALSE(ok);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_NE(info.problem.find(GetParam().reason), std::string::npos) << info.problem;
}

// Rows in the reasons count from the bottom. Cutting 4 bytes off the 24 bytes of pixels leaves 20,
// so row 0 is whole and row 1 is short. In a top-down file of two rows the first stored row is row
// 1, so a cut after 8 bytes is also reported there. The 4-bit picture is 5 wide: 3 bytes padded to
// 4 per row, so 5 of its 12 bytes end inside row 1.
const RejectCase rejectCases[] = {
    // Headers.
    {"Empty", "", "a file of 0 bytes is too short for a BMP file header"},
    {"NotABmp", "P6\n3 2\n255\n" + std::string(18, 'x'), "not a BMP file: it starts with bytes 0x50 0x36"},
    {"OnlyTheFileHeader", valid.substr(0, 14), "the file ends inside the info header"},
    {"InfoHeaderCut", valid.substr(0, 30), "the file ends inside the 40-byte info header"},
    {"UnknownHeaderSize", withWord(valid, 14, 7), "header field size is 7"},
    {"ZeroWidth", withWord(valid, 18, 0), "header field width is 0"},
    {"NegativeWidth", withWord(valid, 18, 0xFFFFFFFD), "header field width is -3"},
    {"ZeroHeight", withWord(valid, 22, 0), "header field height is 0"},
    {"HugeWidth", withWord(valid, 18, 0x7FFFFFFF), "larger than 16384 pixels a side"},
    {"HugeHeight", withWord(valid, 22, 0x40000000), "larger than 16384 pixels a side"},
    {"MostNegativeHeight", withWord(valid, 22, 0x80000000), "larger than 16384 pixels a side"},
    {"ZeroBits", withWord(valid, 28, 0x00000001 << 16), "bit depth 0 is not supported"},
    {"PngInside", withWord(valid, 30, 5), "compression 5 (PNG) is not supported"},
    {"JpegInside", withWord(valid, 30, 4), "compression 4 (JPEG) is not supported"},
    {"Os2Huffman", withWord(validOs2Header64, 30, 3), "compression 3 (OS/2 Huffman) is not supported"},
    {"Os2Rle24", withWord(withWord(validOs2Header64, 28, 1 << 16 | 24), 30, 4), "compression 4 (OS/2 RLE24)"},
    {"PixelOffsetBeyondFile", withWord(valid, 10, 0xFFFFFFF0), "header field offset is 4294967280, beyond the end"},
    {"PixelOffsetInsideHeaders", withWord(valid, 10, 20), "header field offset is 20, inside the 54 bytes"},
    {"NoPalette", withWord(validPalette8, 10, 54), "bit depth 8 needs a palette, and the file has none"},
    {"RleClaimingAHugePicture", withWord(withWord(bmp::file(sixColours, bmp::Layout::Rle8), 18, 16000), 22, 16000),
     "an RLE picture of 16000 x 16000 pixels is larger than"},
    // Bit-field masks.
    {"MaskNotOneRun", withWord(validBitFields, 54, 0x00F0F000), "red mask 0x00F0F000 is not one run of bits"},
    {"MasksAllZero", withWord(withWord(withWord(validBitFields, 54, 0), 58, 0), 62, 0),
     "bit field masks are all zero"},
    {"MaskWiderThanPixel", bmp::encode(primaries, fmt(40, 16, 3, false, {0x1F0000, 0x07E0, 0x001F, 0})),
     "red mask 0x001F0000 is wider than the 16-bit pixel"},
    {"AlphaBitFieldsWithoutRoomForMasks", bmp::encode(primaries, fmt(52, 32, 6, false, {0xFF0000, 0xFF00, 0xFF, 0})),
     "with a 52-byte header that has no room for its masks"},
    {"MasksCut", validBitFields.substr(0, 60), "the file ends inside the bit field masks"},
    // Palettes.
    {"IndexBeyondShortPalette", bmp::encode(primaries, withPalette(fmt(40, 8), -1)).replace(54 + 8 * 4, 1, "\x09"),
     "colour index"},
    // Pixel data cut short.
    {"PixelsCut", valid.substr(0, valid.size() - 4), "the pixel data is cut short in row 1: 20 of 24 bytes"},
    {"PixelsCutTopDown", bmp::file(sixColours, bmp::Layout::TopDown24).substr(0, 54 + 8),
     "the pixel data is cut short in row 1: 8 of 24 bytes"},
    {"PixelsCutPalette4", bmp::encode(primaries, fmt(40, 4)).substr(0, 54 + 8 * 4 + 5), "cut short in row 1: 5 of 12 bytes"},
    // RLE runs, literals and deltas past a row or the picture.
    {"Rle8RunPastRow", rle8(rle::run(4, 0) + rle::endOfRow() + rowOfThree + rle::endOfPicture()),
     "RLE run past the end of row 0"},
    {"Rle8RunPastSecondRow", rle8(rowOfThree + rle::run(2, 1) + rle::run(2, 1) + rle::endOfPicture()),
     "RLE run past the end of row 1"},
    {"Rle8LiteralPastRow", rle8(rle::literal({0, 1, 2, 3}, false) + rle::endOfRow() + rle::endOfPicture()),
     "RLE run past the end of row 0"},
    {"Rle4RunPastRow", rle4(rle::run(4, 0x12) + rle::endOfRow() + rle::endOfPicture()), "RLE run past the end of row 0"},
    {"Rle4LiteralPastRow", rle4(rle::run(1, 0) + rle::literal({1, 2, 3}, true) + rle::endOfPicture()),
     "RLE run past the end of row 0"},
    {"Rle8TopDownRunPastRow", rle8(rle::run(9, 0) + rle::endOfPicture(), 3, 2, true), "RLE run past the end of row 1"},
    {"Rle8RunAfterLastRow", rle8(rowOfThree + rowOfThree + rle::run(1, 0) + rle::endOfPicture()),
     "RLE data past the last row"},
    {"Rle8EndOfRowAfterLastRow", rle8(rowOfThree + rowOfThree + rle::endOfRow() + rle::endOfPicture()),
     "RLE end of row past the last row"},
    {"Rle8DeltaPastRow", rle8(rle::run(1, 0) + rle::delta(3, 0) + rle::endOfPicture()),
     "RLE delta past the end of row 0"},
    {"Rle8DeltaPastPicture", rle8(rle::delta(1, 2) + rle::run(1, 0) + rle::endOfPicture()),
     "RLE delta from row 0 past the last row"},
    {"Rle4DeltaPastPicture", rle4(rle::delta(1, 5) + rle::endOfPicture()), "RLE delta from row 0 past the last row"},
    {"Rle8IndexBeyondPalette", rle8(rle::run(3, 9) + rle::endOfPicture()),
     "colour index 9 beyond the palette of 8 colours in row 0"},
    {"Rle8StreamCut", rle8(rowOfThree), "the RLE data ends in row 1, before the end of the picture"},
    {"Rle8LiteralCut", rle8(rle::literal({0, 1, 2}, false).substr(0, 4)), "the RLE data ends in row 0, inside a run"},
    {"Rle8DeltaCut", rle8(rle::run(1, 0) + rle::delta(1, 0).substr(0, 3)), "the RLE data ends in row 0, inside a delta"},
};
INSTANTIATE_TEST_SUITE_P(Table, BmpRejectTest, ::testing::ValuesIn(rejectCases),
                         [](const ::testing::TestParamInfo<RejectCase>& p) { return std::string(p.param.name); });

// Pixels that an RLE stream skips (a delta, an early end of row or of the picture) are black.
TEST(BmpReader, RleSkippedPixelsAreBlack) {
    // Palette index 0 is red, 1 green.
    const std::string stream = rle::run(1, 1) + rle::delta(1, 0) + rle::run(1, 1) + rle::endOfRow() +
                               rle::delta(1, 0) + rle::run(1, 0) + rle::endOfPicture();
    bool ok = false;
    platform::BmpInfo info;
    const platform::ImageRecord image = read(rle8(stream), ok, info);
    ASSERT_TRUE(ok) << info.problem;
    // Row 0 is green, skipped, green; row 1 is skipped, red, and then left unfinished by the end
    // of the picture. Index 0 is red in this palette, so filling the gaps with index 0 instead of
    // black would show.
    const std::vector<unsigned char> expected = {0, 255, 0, 0, 0, 0, 0, 255, 0,  //
                                                 0, 0, 0, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(image.pixels, expected);
}

// A cut file is refused with a reason, or, where the cut took only what the picture does not
// need (the last row's padding, the RLE end mark), decoded exactly.
TEST(BmpReader, EveryCutOfAValidFileIsRefusedOrReadExactly) {
    // The positions matter: the loop below picks the expected picture by comparing with entries 0
    // and 5 and takes primaries for the others. A file added or moved here needs that choice
    // adjusted.
    const std::string files[] = {
        bmp::file(sixColours, bmp::Layout::Rgb24), bmp::encode(primaries, fmt(40, 8)),
        bmp::encode(primaries, fmt(40, 8, 1)),     bmp::encode(primaries, fmt(40, 4, 2, true)),
        bmp::encode(primaries, fmt(40, 32, 3, false, {0xFF0000, 0xFF00, 0xFF, 0})),
        bmp::encode(wideTwoColours, fmt(12, 1)),
    };
    for (const std::string& whole : files) {
        const bmp::Picture& picture = whole == files[0] ? sixColours : whole == files[5] ? wideTwoColours : primaries;
        // Tries each length from 0 to one byte short of the whole file. For the 24-bit picture a
        // cut of up to 3 bytes takes only padding and may still decode; one byte more removes
        // colour and has to be refused.
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            bool ok = false;
            platform::BmpInfo info;
            const platform::ImageRecord image = read(whole.substr(0, n), ok, info);
            if (ok) {
                EXPECT_EQ(image.pixels, expectedPixels(picture));
            } else {
                // A refusal must not hand over the rows decoded before the cut, and must always
                // come with a reason.
                EXPECT_TRUE(image.pixels.empty());
                EXPECT_FALSE(info.problem.empty());
            }
        }
    }
}

TEST(BmpReader, TellsTheHeaderFields) {
    bool ok = false;
    platform::BmpInfo info;
    // The image is not needed here, so the return value is dropped and only the header fields are
    // checked.
    read(bmp::encode(primaries, fmt(124, 4, 2, true)), ok, info);
    ASSERT_TRUE(ok) << info.problem;
    EXPECT_EQ(info.headerSize, 124u);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_TRUE(info.topDown);
    EXPECT_EQ(info.bitsPerPixel, 4);
    EXPECT_EQ(info.compression, 2u);
    EXPECT_EQ(info.paletteSize, 8);
    // The pixels begin after the 14-byte file header, the 124-byte info header and 8 palette
    // entries of 4 bytes each, at offset 170.
    EXPECT_EQ(info.pixelOffset, 14u + 124 + 8 * 4);
    EXPECT_STREQ(platform::compressionName(info.compression), "RLE4");
    EXPECT_STREQ(platform::compressionName(6), "alpha bit fields");
    // A value without a name still gives a printable string, so a message can be built for
    // whatever number a file contains.
    EXPECT_STREQ(platform::compressionName(99), "unknown");
}

TEST(BmpReader, ReadsAFileAndRefusesAMissingOneWithTheReason) {
    const std::string dir = testsupport::makeScratchDir("picture_file");
    ASSERT_TRUE(testsupport::writeFile(dir + "/six.bmp", bmp::file(sixColours, bmp::Layout::Rgb24)));
    platform::ImageRecord image;
    ASSERT_TRUE(platform::readBmpFile((dir + "/six.bmp").c_str(), image));
    EXPECT_EQ(image.pixels, expectedPixels(sixColours));
    platform::BmpInfo info;
    // The image still holds the picture from the successful read, so the next check proves that a
    // failed read clears it instead of leaving old pixels behind.
    EXPECT_FALSE(platform::readBmpFile((dir + "/none.bmp").c_str(), image, info));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(info.problem, "cannot open the file: No such file or directory");
    // On Linux a directory can be opened for reading and fails only at the first read, so the
    // reason says "read" where the missing file says "open". The text after the colon is the
    // system's own error message, which ties both expectations to its wording.
    EXPECT_FALSE(platform::readBmpFile(dir.c_str(), image, info));
    EXPECT_EQ(info.problem, "cannot read the file: Is a directory");
}

}  // namespace
