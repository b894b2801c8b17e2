// tests/tools/icons_test.cpp -- the programs' menu icons, read back by libpng (a decoder of its own,
// which checks every chunk's CRC and the zlib stream): size, transparent corners, the titles'
// colours, each program's motion blur, and the same bytes on every run.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "tools/pack/icons.h"
#include "tools/pack/text_models.h"

namespace {

struct Decoded {
    std::string error; // libpng's message; empty when the file was read
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
    const uint8_t *at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Decoded decodePng(const std::string &bytes) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        d.error = image.message;
        return d;
    }
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
        d.error = image.message;
        png_image_free(&image);
        return d;
    }
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    return d;
}

std::string iconBytes(const std::string &program, int size) {
    const std::string side = std::to_string(size);
    const std::string path = "icons/hicolor/" + side + "x" + side + "/apps/" + program + ".png";
    for (const pack::OutputFile &file : pack::programIcons())
        if (file.path == path)
            return file.bytes;
    ADD_FAILURE() << "no icon " << path;
    return {};
}

bool isColour(const uint8_t *p, const uint8_t rgb[3]) {
    return p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
}

struct IconCase {
    const char *name;
    const char *program;
    int size;
};
const IconCase iconCases[] = {
    {"Teaser48", "teaser", 48},
    {"Teaser128", "teaser", 128},
    {"TeaserAccum48", "teaser_accum", 48},
    {"TeaserAccum128", "teaser_accum", 128}, // its pixel rows need two stored blocks
    {"Teaser192", "teaser", 192},             // the web page's home-screen icon
    {"TeaserAccum192", "teaser_accum", 192},
};

class Icon : public ::testing::TestWithParam<IconCase> {};

TEST_P(Icon, DecodesAsARoundedSquareWithTheTitlesLetter) {
    const IconCase &c = GetParam();
    const Decoded icon = decodePng(iconBytes(c.program, c.size));
    ASSERT_EQ(icon.error, "");
    ASSERT_EQ(icon.width, c.size);
    ASSERT_EQ(icon.height, c.size);
    const int last = c.size - 1;
    for (const auto &[x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_EQ(icon.at(x, y)[3], 0) << "corner " << x << "," << y << " is not transparent";
    EXPECT_EQ(icon.at(c.size / 2, c.size / 2)[3], 255);
    EXPECT_EQ(icon.at(c.size / 2, c.size / 10)[3], 255) << "the square's top edge";

    // The letter: the titles' face colour and, below and right of it, their walls' colour.
    const pack::TextModelEntry &title = pack::textModelTable[0];
    int face = 0, walls = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            face += isColour(icon.at(x, y), title.front);
            walls += isColour(icon.at(x, y), title.side);
        }
    EXPECT_GT(face, c.size * c.size / 12) << "too little of the letter's face";
    EXPECT_GT(walls, c.size * c.size / 100) << "too little of the letter's walls";
}

INSTANTIATE_TEST_SUITE_P(Icons, Icon, ::testing::ValuesIn(iconCases),
                         [](const ::testing::TestParamInfo<IconCase> &p) {
                             return std::string(p.param.name);
                         });

// The trail left of the letter, on a row through its stem below the cross bar: how much the red
// rises from one column to the next, the largest step. The smear of teaser rises gently; the
// echoes of teaser_accum rise in a few big steps, one at each echo's edge.
std::vector<int> trailSteps(const Decoded &icon) {
    const pack::TextModelEntry &title = pack::textModelTable[0];
    int top = icon.height, bottom = -1;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            if (isColour(icon.at(x, y), title.front)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int row = top + (bottom - top) * 3 / 5;
    int letter = 0;
    while (letter < icon.width && !isColour(icon.at(letter, row), title.front))
        ++letter;
    std::vector<int> steps;
    for (int x = icon.width / 16 + 1; x + 1 < letter - 1; ++x)
        steps.push_back(icon.at(x + 1, row)[0] - icon.at(x, row)[0]);
    return steps;
}

int bigSteps(const std::vector<int> &steps, int least) {
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), [&](int s) { return s >= least; }));
}

TEST(IconBlur, TeaserSmearsAndTeaserAccumEchoes) {
    const std::vector<int> smear = trailSteps(decodePng(iconBytes("teaser", 128)));
    const std::vector<int> echoes = trailSteps(decodePng(iconBytes("teaser_accum", 128)));
    ASSERT_GT(smear.size(), 20u);
    ASSERT_GT(echoes.size(), 20u);
    EXPECT_EQ(bigSteps(smear, 20), 0) << "the smear has a hard edge";
    EXPECT_GE(bigSteps(echoes, 20), 3) << "fewer than three echoes stand apart";
}

TEST(Icons, AreTheSameBytesOnEveryRunAndInTheBuild) {
    const pack::Files first = pack::programIcons();
    const pack::Files second = pack::programIcons();
    ASSERT_EQ(first.size(), 6u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].path;
        // What the build wrote for the install (make_icons).
        EXPECT_EQ(testsupport::readFile(testsupport::buildDir() + "/" + first[i].path), first[i].bytes)
            << first[i].path;
    }
}

// The decoder reads what the tests above see only when both checksums hold: a damaged one is refused.
TEST(Icons, ADamagedChecksumIsRefusedByTheDecoder) {
    const std::string good = iconBytes("teaser", 48);
    ASSERT_EQ(decodePng(good).error, "");
    // Behind the IDAT chunk's data: its zlib stream's Adler-32, the chunk's CRC, then IEND's 12 bytes.
    const size_t crcAt = good.size() - 16, adlerAt = crcAt - 4, idatTypeAt = 37;
    std::string badCrc = good;
    badCrc[crcAt + 3] ^= 0x01;
    EXPECT_NE(decodePng(badCrc).error, "") << "a wrong chunk CRC was read";
    std::string badAdler = good;
    badAdler[adlerAt + 3] ^= 0x01;
    const uint32_t crc = pack::crc32Of(badAdler, idatTypeAt, crcAt - idatTypeAt);
    for (int i = 0; i < 4; ++i)
        badAdler[crcAt + i] = static_cast<char>(crc >> (24 - 8 * i));
    EXPECT_NE(decodePng(badAdler).error, "") << "a wrong Adler-32 was read";
}

} // namespace
