// tests/assets/picture_test.cpp -- the BMP reader that texture loading relies on.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/test_paths.h"

namespace {

namespace bmp = testsupport::bmp;
namespace ch = testsupport::chunks;

// Three by two, an odd width so 24-bit rows need padding; bottom row first.
const bmp::Picture sixColours = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
    {{255, 255, 255}, {0, 0, 0}, {8, 12, 16}},
};
const bmp::Picture twoColours = {
    {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}},
    {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}},
};

// The record: packed R G B, bottom row first.
std::vector<unsigned char> expectedPixels(const bmp::Picture& picture) {
    std::vector<unsigned char> pixels;
    for (const auto& row : picture)
        for (const auto& p : row)
            pixels.insert(pixels.end(), p.begin(), p.end());
    return pixels;
}

platform::ImageRecord read(const std::string& bytes, bool& ok) {
    const std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    platform::ImageRecord image;
    ok = platform::readBmp(exact.data(), exact.size(), image);
    return image;
}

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
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, expectedPixels(*p.picture));
}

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

// Patches four bytes of a valid file.
std::string withWord(std::string bytes, size_t at, uint32_t value) {
    return bytes.replace(at, 4, ch::u32(value));
}

struct RejectCase {
    const char* name;
    std::string bytes;
};

class BmpRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(BmpRejectTest, FailsCleanlyWithAnEmptyRecord) {
    bool ok = true;
    const platform::ImageRecord image = read(GetParam().bytes, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_TRUE(image.pixels.empty());
}

const std::string valid = bmp::file(sixColours, bmp::Layout::Rgb24);
const RejectCase rejectCases[] = {
    {"Empty", ""},
    {"NotABmp", "P6\n3 2\n255\n" + std::string(18, 'x')},
    {"OnlyTheFileHeader", valid.substr(0, 14)},
    {"PixelsCut", valid.substr(0, valid.size() - 1)},
    {"HugeWidth", withWord(valid, 18, 0x7FFFFFFF)},
    {"HugeHeight", withWord(valid, 22, 0x40000000)},
    {"MostNegativeHeight", withWord(valid, 22, 0x80000000)},
    {"ZeroWidth", withWord(valid, 18, 0)},
    {"ZeroBits", withWord(valid, 28, 0x00000001 << 16)},
    {"PngInside", withWord(valid, 30, 5)},
    {"PixelOffsetBeyondFile", withWord(valid, 10, 0xFFFFFFF0)},
    {"UnknownHeaderSize", withWord(valid, 14, 7)},
    {"RleClaimingAHugePicture",
     withWord(withWord(bmp::file(sixColours, bmp::Layout::Rle8), 18, 16000), 22, 16000)},
};
INSTANTIATE_TEST_SUITE_P(Table, BmpRejectTest, ::testing::ValuesIn(rejectCases),
                         [](const ::testing::TestParamInfo<RejectCase>& p) { return std::string(p.param.name); });

TEST(BmpReader, EveryCutOfAValidFileIsRejectedOrRead) {
    for (const bmp::Layout layout : {bmp::Layout::Rgb24, bmp::Layout::Palette8, bmp::Layout::Rle8}) {
        const std::string whole = bmp::file(sixColours, layout);
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            bool ok = false;
            const platform::ImageRecord image = read(whole.substr(0, n), ok);
            // A cut RLE stream may still decode into a whole picture; any other cut is refused.
            if (ok) {
                EXPECT_EQ(image.pixels.size(), 3u * 2 * 3);
            } else {
                EXPECT_TRUE(image.pixels.empty());
            }
        }
    }
}

TEST(BmpReader, ReadsAFileAndRefusesAMissingOne) {
    const std::string dir = testsupport::makeScratchDir("picture_file");
    ASSERT_TRUE(testsupport::writeFile(dir + "/six.bmp", bmp::file(sixColours, bmp::Layout::Rgb24)));
    platform::ImageRecord image;
    ASSERT_TRUE(platform::readBmpFile((dir + "/six.bmp").c_str(), image));
    EXPECT_EQ(image.pixels, expectedPixels(sixColours));
    EXPECT_FALSE(platform::readBmpFile((dir + "/none.bmp").c_str(), image));
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
