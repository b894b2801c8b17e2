// tests/assets/overlay_font_test.cpp -- the overlay's font as the drivers read it for gl11: the atlas
// turned top row first, the glyph table taken whole, and each kind of damaged file refused with
// the file's name.
#include "assets/overlay_font.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_paths.h"
#include "tools/writers/bmp_writer.h"

namespace {

// A 4 x 3 atlas, white on black, its rows bottom first as the writer takes them: the top row has
// one set pixel at its left, the bottom row one at its right.
pack::Image atlasPicture() {
    pack::Image image;
    image.width = 4;
    image.height = 3;
    image.pixels.assign(4 * 3 * 3, 0);
    auto set = [&](int x, int rowFromBottom) {
        for (int k = 0; k < 3; ++k)
            image.pixels[(static_cast<size_t>(rowFromBottom) * 4 + x) * 3 + k] = 255;
    };
    set(3, 0);
    set(0, 2);
    return image;
}

const char* const goodTable = "glyphs 1 4 3\n65 0 0 2 3 0.5 1 3\n66 2 1 2 2 0 0 2.5\n";

class OverlayFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeScratchDir("overlay_font");
        ASSERT_TRUE(testsupport::writeFile(dir + "/atlas.bmp", pack::encodeBmp(atlasPicture())));
    }
    bool read(const std::string& table) {
        EXPECT_TRUE(testsupport::writeFile(dir + "/atlas.txt", table));
        return readOverlayFont(dir + "/atlas.bmp", dir + "/atlas.txt", font, error);
    }
    std::string dir, error;
    gl11::BitmapFont font;
};

TEST_F(OverlayFontTest, ReadsTheAtlasTopRowFirstAndEveryGlyph) {
    ASSERT_TRUE(read(goodTable)) << error;
    EXPECT_EQ(font.width, 4);
    EXPECT_EQ(font.height, 3);
    const std::vector<uint8_t> topRowFirst = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255};
    EXPECT_EQ(font.coverage, topRowFirst);
    ASSERT_EQ(font.glyphs.size(), 256u);
    const gl11::Glyph& a = font.glyphs['A'];
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.height, 3);
    EXPECT_FLOAT_EQ(a.xOrigin, 0.5f);
    EXPECT_FLOAT_EQ(a.yOrigin, 1.0f);
    EXPECT_FLOAT_EQ(a.advance, 3.0f);
    EXPECT_EQ(font.glyphs['B'].x, 2);
    EXPECT_FLOAT_EQ(font.glyphs['B'].advance, 2.5f);
    EXPECT_EQ(font.glyphs['C'].width, 0) << "a character the table does not name draws nothing";
}

struct Damage {
    const char* name;
    const char* table;  // nullptr: no table file at all
    bool atlasMissing;
    const char* named;  // the file the error must name
};
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

const Damage damages[] = {
    {"NoAtlas", goodTable, true, "missing.bmp"},
    {"NoTable", nullptr, false, "atlas.txt"},
    {"WrongMagic", "glyph 1 4 3\n", false, "atlas.txt"},
    {"OtherSize", "glyphs 1 5 3\n", false, "atlas.txt"},
    {"GlyphOutside", "glyphs 1 4 3\n65 3 0 2 3 0 0 3\n", false, "atlas.txt"},
    {"CodeBeyond255", "glyphs 1 4 3\n300 0 0 1 1 0 0 1\n", false, "atlas.txt"},
    {"NotAGlyph", "glyphs 1 4 3\n65 0 0 two 3 0 0 3\n", false, "atlas.txt"},
};

class OverlayFontDamageTest : public OverlayFontTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(OverlayFontDamageTest, IsRefusedNamingTheFile) {
    const Damage& d = GetParam();
    if (d.table) {
        ASSERT_TRUE(testsupport::writeFile(dir + "/atlas.txt", d.table));
    }
    const std::string atlas = dir + (d.atlasMissing ? "/missing.bmp" : "/atlas.bmp");
    EXPECT_FALSE(readOverlayFont(atlas, dir + "/atlas.txt", font, error));
    EXPECT_NE(error.find(d.named), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Table, OverlayFontDamageTest, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

}  // namespace
