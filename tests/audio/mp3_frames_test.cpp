// tests/audio/mp3_frames_test.cpp -- finding where an MP3 stream is cut, from its frame headers.
#include "audio/mp3_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/show_files.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

Mp3Walk walk(const std::string& bytes) {
    const std::vector<unsigned char> data = bytesOf(bytes);
    return walkMp3Frames(data.data(), data.size());
}

// A frame: the four header bytes, then zeros up to its length.
std::string frame(const char header[4], size_t length) {
    std::string bytes(header, 4);
    bytes.resize(length, '\0');
    return bytes;
}

struct HeaderCase {
    const char* name;
    char header[4];
    size_t length;      // bytes the header gives the frame
    int samples;        // per channel
    int sampleRate;
};

// One header of each family, with the length the standard's formula gives it.
const HeaderCase headerCases[] = {
    {"Mpeg1Layer3At128k", {'\xFF', '\xFB', '\x90', '\x00'}, 417, 1152, 44100},
    {"Mpeg1Layer3Padded", {'\xFF', '\xFB', '\x92', '\x00'}, 418, 1152, 44100},
    {"Mpeg2Layer3At64k", {'\xFF', '\xF3', '\x80', '\x00'}, 208, 576, 22050},
    {"Mpeg25Layer3At8k", {'\xFF', '\xE3', '\x18', '\x00'}, 72, 576, 8000},
    {"Mpeg1Layer2At384k", {'\xFF', '\xFD', '\xE4', '\x00'}, 1152, 1152, 48000},
    {"Mpeg1Layer1At32k", {'\xFF', '\xFF', '\x18', '\x00'}, 48, 384, 32000},
};

class Mp3Header : public ::testing::TestWithParam<HeaderCase> {};

// Three whole frames are read as three; one byte short, the third is cut where it starts.
TEST_P(Mp3Header, GivesTheFrameItsLength) {
    const HeaderCase& c = GetParam();
    const std::string whole = frame(c.header, c.length) + frame(c.header, c.length) + frame(c.header, c.length);
    const Mp3Walk full = walk(whole);
    EXPECT_FALSE(full.cut);
    EXPECT_EQ(full.frames, 3);
    EXPECT_EQ(full.samples, 3 * c.samples);
    EXPECT_EQ(full.sampleRate, c.sampleRate);

    const Mp3Walk cut = walk(whole.substr(0, whole.size() - 1));
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.frames, 2);
    EXPECT_EQ(cut.cutFrameStart, 2 * c.length);
    EXPECT_EQ(cut.cutFrameHas, c.length - 1);
    EXPECT_EQ(cut.cutFrameLength, c.length);
}

INSTANTIATE_TEST_SUITE_P(Table, Mp3Header, ::testing::ValuesIn(headerCases),
                         [](const ::testing::TestParamInfo<HeaderCase>& p) { return std::string(p.param.name); });

const char layer3[4] = {'\xFF', '\xFB', '\x90', '\x00'};  // 417 bytes, 1152 samples at 44.1 kHz

struct StreamCase {
    const char* name;
    std::string bytes;
    bool cut;
    int frames;
};

const StreamCase streamCases[] = {
    {"Empty", "", false, 0},
    {"NoFrameAtAll", "RIFF and no frame header", false, 0},
    {"TagsAroundTheFrames",
     // ID3v2 (10-byte header, 3 bytes of body in syncsafe size), two frames, ID3v1.
     std::string("ID3\x03\x00\x00\x00\x00\x00\x03", 10) + "abc" + frame(layer3, 417) + frame(layer3, 417) + "TAG" +
         std::string(125, ' '),
     false, 2},
    {"JunkAfterTheLastFrame", frame(layer3, 417) + "junk", false, 1},
    {"CutInsideTheHeader", frame(layer3, 417) + std::string(layer3, 2), true, 1},
    {"CutAfterTheSyncByte", frame(layer3, 417) + std::string(layer3, 1), true, 1},
    {"FreeFormatStops", frame(layer3, 417) + frame("\xFF\xFB\x00\x00", 100), false, 1},
};

class Mp3Stream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(Mp3Stream, IsCutOnlyWhereAFrameIsCut) {
    const Mp3Walk w = walk(GetParam().bytes);
    EXPECT_EQ(w.cut, GetParam().cut);
    EXPECT_EQ(w.frames, GetParam().frames);
    EXPECT_EQ(mp3CutText(w).empty(), !GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Table, Mp3Stream, ::testing::ValuesIn(streamCases),
                         [](const ::testing::TestParamInfo<StreamCase>& p) { return std::string(p.param.name); });

// The pack's music is whole; its first half stops about half-way, and the text says where.
TEST(Mp3Frames, ThePacksMusicIsWholeAndItsFirstHalfIsCut) {
    const std::string path = testsupport::packDir() + "/" + musicFile;
    EXPECT_EQ(mp3FileCutText(path.c_str()), "");
    const std::string bytes = testsupport::readFile(path);
    const Mp3Walk whole = walk(bytes);
    ASSERT_FALSE(whole.cut);
    ASSERT_GT(whole.frames, 1000);
    EXPECT_EQ(whole.sampleRate, 44100);

    const std::string half = testsupport::makeScratchDir("mp3_half") + "/half.mp3";
    ASSERT_TRUE(testsupport::writeFile(half, bytes.substr(0, bytes.size() / 2)));
    const std::vector<unsigned char> data = bytesOf(bytes.substr(0, bytes.size() / 2));
    const Mp3Walk cut = walkMp3Frames(data.data(), data.size());
    ASSERT_TRUE(cut.cut);
    EXPECT_NEAR(double(cut.frames), whole.frames / 2.0, 1.0);
    const double seconds = double(cut.samples) / cut.sampleRate;
    char stops[64];
    std::snprintf(stops, sizeof stops, "the music stops after %.1f s", seconds);
    const std::string text = mp3FileCutText(half.c_str());
    EXPECT_EQ(text.rfind("the file ends inside frame " + std::to_string(cut.frames + 1) + " of its MP3 stream (", 0), 0u)
        << text;
    EXPECT_NE(text.find(stops), std::string::npos) << text;
}

}  // namespace
