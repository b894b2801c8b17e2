// tests/record/record_core_test.cpp -- the recorder's pieces without GL: the script, the frame
// clock and the drive's pace on it, the contact sheet, the sound track's file and the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/pacing.h"
#include "app/show.h"
#include "platform/clock.h"
#include "play/frame_clock.h"
#include "play/script.h"
#include "record/audio_track.h"
#include "record/contact_sheet.h"
#include "record/crash_report.h"
#include "record/frame_pictures.h"
#include "record/options.h"
#include "tests/support/test_paths.h"

namespace {

using play::ScriptKey;

// One row per script: a row with an error expects that message and no keys, and its own keys list
// is not compared; a row without one expects exactly these keys in this order.
struct ScriptCase {
    const char* name;
    const char* text;
    std::vector<ScriptKey> keys;
    const char* error;  // a part of the message, or null for none
};

// Times are seconds in the text and whole milliseconds in the result, so 2.25 becomes 2250. A
// single character stands for itself with its case kept (d and D differ), while Escape, esc and
// Space are names. Equal times are accepted in file order; only a step back is refused.
const ScriptCase scriptCases[] = {
    {"KeysAndNames", "0 n\n1.5 d\n2 D\n2.25 Escape\n3 esc\n4 Space\n5 +\n6 0\n",
     {{0, 'n'},
      {1500, 'd'},
      {2000, 'D'},
      {2250, show::escapeKey},
      {3000, show::escapeKey},
      {4000, ' '},
      {5000, '+'},
      {6000, '0'}},
     nullptr},
    {"CommentsAndBlankLines", "# the start\n\n  \n0.5 s  # shadows off\n", {{500, 's'}}, nullptr},
    {"SameTimeTwice", "1 s\n1 p\n", {{1000, 's'}, {1000, 'p'}}, nullptr},
    {"UnknownKeyName", "0 n\n1 Enter\n", {}, "line 2: unknown key name \"Enter\""},
    {"TimeIsNoNumber", "soon d\n", {}, "line 1: not a time"},
    {"NegativeTime", "-1 d\n", {}, "line 1: not a time"},
    {"TimeWithoutKey", "3\n", {}, "line 1: a time without a key"},
    {"ThreeFields", "1 d s\n", {}, "line 1: more than a time and a key"},
    {"TimeGoesBack", "2 d\n1 s\n", {}, "line 2: time 1 lies before"},
};

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, ReadsKeysOrSaysWhichLineIsWrong) {
    const ScriptCase& c = GetParam();
    const play::ScriptResult result = play::parseScript(c.text);
    if (c.error) {
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_TRUE(result.keys.empty());
        return;
    }
    EXPECT_EQ(result.error, "");
    // The loop below indexes the result by the expected count, so a wrong size has to stop the
    // test here rather than read past the end.
    ASSERT_EQ(result.keys.size(), c.keys.size());
    for (size_t i = 0; i < c.keys.size(); ++i) {
        EXPECT_EQ(result.keys[i].atMs, c.keys[i].atMs) << i;
        EXPECT_EQ(result.keys[i].key, c.keys[i].key) << i;
    }
}

// The row's name becomes part of the test's name, so names must be unique within a table and hold
// only letters, digits and underscores. The other tables here follow the same rule.
INSTANTIATE_TEST_SUITE_P(Table, ScriptTest, ::testing::ValuesIn(scriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& p) { return std::string(p.param.name); });

TEST(WholeShowScript, ReadsAndEndsWithEscape) {
    const play::ScriptResult result = play::parseScript(play::wholeShowScript);
    ASSERT_EQ(result.error, "");
    // front() and back() are undefined on an empty vector, hence ASSERT and not EXPECT.
    ASSERT_FALSE(result.keys.empty());
    EXPECT_EQ(result.keys.front().key, 'd');
    EXPECT_EQ(result.keys.back().key, show::escapeKey);
}

// A frame's start is worked out from its number, frame * 1000 / fps rounded down: at 60 frames a
// second, frame 1 gives 16.67 and so 16, frame 2 gives 33, frame 3 exactly 50.
TEST(FrameClock, MovesOnOneFrameIntervalPerFrameAndNeverRunsAhead) {
    EXPECT_EQ(play::frameStartMs(0, 60), 0u);
    EXPECT_EQ(play::frameStartMs(1, 60), 16u);
    EXPECT_EQ(play::frameStartMs(2, 60), 33u);
    EXPECT_EQ(play::frameStartMs(3, 60), 50u);
    EXPECT_EQ(play::frameStartMs(60, 60), 1000u);
    // Shows that rounding does not pile up: adding 16 ms per frame would reach only 96000 here.
    EXPECT_EQ(play::frameStartMs(6000, 60), 100000u);
    EXPECT_EQ(play::frameStartMs(1, 30), 33u);
    EXPECT_EQ(play::framesForMs(1000, 60), 60u);
    // The count of frames rounds up where the start time rounds down: 1001 ms is 60.06 frames, so
    // a 61st is needed to cover it.
    EXPECT_EQ(play::framesForMs(1001, 60), 61u);
    EXPECT_EQ(play::framesForMs(5000, 30), 150u);
}

// The show's pacing rule on the recorder's clock: ticks a second of video at a frame rate. At 60
// frames two intervals make exactly a thirtieth of a second, which the rule's strict "more than"
// does not count, so a tick needs three frames. This is the pace the README states.
struct PaceCase {
    const char* name;
    int fps;
    int ticksPerSecond;
};
// At 50 frames a second one interval is 20 ms and two are 40, more than a thirtieth of a second,
// so every second frame ticks: 25. At 25 and 15 frames a single interval (40 and 66.7 ms) is
// already enough, so each frame ticks and the rate is the frame rate itself.
const PaceCase paceCases[] = {{"Sixty", 60, 20}, {"Fifty", 50, 25}, {"TwentyFive", 25, 25}, {"Fifteen", 15, 15}};

class PaceTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceTest, DriveTicksPerSecondOfVideo) {
    const PaceCase& c = GetParam();
    paused = false;
    // The pacing state lives in globals that outlast a case, while the clock below starts again
    // from frame 0. Times left by an earlier case would lie ahead of the new readings and spoil
    // the count.
    currentTime = frameCount = lastFpsTime = lastTickTime = 0.0f;
    int ticks = 0;
    const int seconds = 10;
    // At 60 frames a second this is 600 frames, with ticks on frames 0, 3, 6 up to 597: 200 in
    // all, which is 20 a second over the ten seconds.
    for (uint64_t f = 0; f < static_cast<uint64_t>(c.fps) * seconds; ++f) {
        // frameStartMs counts from zero, whereas the pacing rule takes a clock reading, so the
        // clock's starting reading is added to each frame's time.
        const PacingResult r = advancePacing(platform::startReadingMs + play::frameStartMs(f, c.fps));
        ticks += r.tick;
    }
    // The first frame ticks at once; the rest keep the pace.
    EXPECT_EQ(ticks, c.ticksPerSecond * seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, PaceTest, ::testing::ValuesIn(paceCases),
                         [](const ::testing::TestParamInfo<PaceCase>& p) { return std::string(p.param.name); });

// Makes a picture with the same value in each sample. Pixels are three bytes each, row after row;
// the cast comes first so that the whole product is computed as size_t.
record::Picture flat(int w, int h, uint8_t value) {
    record::Picture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(static_cast<size_t>(w) * h * 3, value);
    return p;
}

TEST(ContactSheet, ShrinkAveragesBoxes) {
    record::Picture p = flat(4, 2, 0);
    // Left half 200, right half 100.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 3; ++k)
                p.rgb[(y * 4 + x) * 3 + k] = x < 2 ? 200 : 100;
    // Halving both sides makes each result pixel the mean of a 2 by 2 box. The colour edge falls
    // between the two boxes, so the means are exactly 200 and 100; a box that took in a column
    // from the wrong half would give something between them.
    const record::Picture small = record::shrink(p, 2, 1);
    ASSERT_EQ(small.rgb.size(), 6u);
    EXPECT_EQ(small.rgb[0], 200);
    // Index 3 is the first channel of the second pixel.
    EXPECT_EQ(small.rgb[3], 100);
}

TEST(ContactSheet, LabelWritesWhiteDigitsOnBlackInTheLowerLeftCorner) {
    // The ground is 128 because the label uses only 0 and 255: a pixel the drawing touched can be
    // told from one it left alone.
    record::Picture p = flat(60, 30, 128);
    record::drawLabel(p, "10.5 s", 1, 2);
    int white = 0, black = 0, grey = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // One channel is enough to sort the pixels, as ground, ink and box are all shades of
            // grey.
            const uint8_t v = p.rgb[(y * 60 + x) * 3];
            (v == 255 ? white : v == 0 ? black : grey) += 1;
            // The label may use columns from 2 on and rows from 19 on (30 - 2 - 9). The ASSERT
            // stops at the first stray pixel instead of reporting up to 1800 of them.
            if (y < 30 - 2 - 9 || x < 2) {
                ASSERT_EQ(v, 128) << "outside the label box at " << x << "," << y;
            }
        }
    EXPECT_GT(white, 30);
    EXPECT_GT(black, 30);
    // Different digits give different ink.
    record::Picture q = flat(60, 30, 128);
    // The same length of text as before with one digit changed, so a difference can come only from
    // the digit's shape and not from the size of the box.
    record::drawLabel(q, "11.5 s", 1, 2);
    EXPECT_NE(p.rgb, q.rgb);
    // Hundredths are cut off, not rounded: 12.345 s reads 12.34.
    EXPECT_EQ(record::timeLabel(12345), "12.34 s");
    EXPECT_EQ(record::timeLabel(0), "0.00 s");
}

TEST(ContactSheet, PicksOneFramePerStageThenFillsByTime) {
    std::vector<record::SheetFrame> candidates;
    // Stage 0: frames 0..9, stage 1: 10..11, stage 2: 12..29.
    for (uint64_t f = 0; f < 30; ++f)
        candidates.push_back({f, static_cast<uint32_t>(f * 100), f < 10 ? 0 : f < 12 ? 1 : 2, flat(2, 2, 0)});
    // The result holds indices into the candidates, which equal the frame numbers here. Each stage
    // gives its middle one, first + count / 2: 0 + 10 / 2 = 5, 10 + 2 / 2 = 11 and 12 + 18 / 2 =
    // 21.
    const std::vector<size_t> three = record::pickSheetFrames(candidates, 3);
    EXPECT_EQ(three, (std::vector<size_t>{5, 11, 21}));
    const std::vector<size_t> five = record::pickSheetFrames(candidates, 5);
    ASSERT_EQ(five.size(), 5u);
    // With room for more than one frame per stage the stages' own picks must stay; the two extra
    // places are filled around them.
    for (size_t i : three)
        EXPECT_NE(std::find(five.begin(), five.end(), i), five.end());
    // Asking for more frames than there are gives the 30 candidates, with no padding.
    const std::vector<size_t> all = record::pickSheetFrames(candidates, 100);
    EXPECT_EQ(all.size(), 30u);
}

TEST(ContactSheet, ComposesRowsOfThumbs) {
    std::vector<record::SheetFrame> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back({static_cast<uint64_t>(i), static_cast<uint32_t>(i * 1000), i,
                          flat(40, 30, static_cast<uint8_t>(50 + i * 10))});
    // Filled in a loop of its own after the frames are complete: a push_back that made the frames
    // vector grow would move its elements and leave these pointers dangling.
    std::vector<const record::SheetFrame*> refs;
    for (const auto& f : frames)
        refs.push_back(&f);
    // Five thumbs of 40 by 30 in four columns need two rows, so the sheet is 160 by 60. The shades
    // rise by 10 from 50, which makes the fifth thumb 90, and it begins at row 30, column 0.
    const record::Picture sheet = record::composeSheet(refs, 4);
    EXPECT_EQ(sheet.width, 160);
    EXPECT_EQ(sheet.height, 60);
    // The top right corner of the fifth thumb (second row, first column) keeps its grey.
    EXPECT_EQ(sheet.rgb[(30 * 160 + 39) * 3], 90);
    // The empty places of the last row stay black.
    EXPECT_EQ(sheet.rgb[(59 * 160 + 159) * 3], 0);
}

// What writePpm writes, readPpmFile gives back, pixel for pixel.
TEST(FramePictures, PpmFileGivesThePictureBack) {
    const std::string path = testsupport::makeScratchDir("record_ppm") + "/frame.ppm";
    // The sides differ so that a swap of width and height shows.
    record::Picture written = flat(5, 3, 0);
    // The first sample is 10, right behind the line break that ends the header. A reader that
    // skipped all white space there instead of one character would swallow it and shift the
    // picture by a byte.
    for (size_t i = 0; i < written.rgb.size(); ++i)
        written.rgb[i] = static_cast<uint8_t>(i * 37 + 10);  // 10 is a line break: a sample, not a separator
    ASSERT_TRUE(record::writePpm(path, written));
    record::Picture read;
    ASSERT_TRUE(record::readPpmFile(path, read));
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.rgb, written.rgb);
    EXPECT_FALSE(record::readPpmFile(path + ".missing", read));
}

struct PpmCase {
    const char* name;
    // The whole file as raw bytes. Strings built from literals end at the first zero byte, so the
    // samples used below start at 1.
    std::string bytes;
    bool read;
};
// Found by googletest through the argument's namespace, so it must stay beside the type; a failing
// case is then shown by its name instead of a dump of its contents.
void PrintTo(const PpmCase& c, std::ostream* out) { *out << c.name; }
// Must stand before the table: objects in one source file are initialised in order, and the rows
// copy this string.
const std::string twoPixels = "\x01\x02\x03\x04\x05\x06";
// Two pixels need six bytes. SixteenBitSamples carries twelve, the right amount for its depth, so
// it has to be refused for the depth and not for its length; PixelsCutShort carries five. Bytes
// beyond the pixels are ignored.
const PpmCase ppmCases[] = {
    {"AsWritten", "P6\n2 1\n255\n" + twoPixels, true},
    {"SpacesAndTabsInTheHeader", "P6 2\t1\r\n255 " + twoPixels, true},
    {"BytesAfterThePixels", "P6\n2 1\n255\n" + twoPixels + "more", true},
    {"TextSamples", "P3\n2 1\n255\n1 2 3 4 5 6\n", false},
    {"SixteenBitSamples", "P6\n2 1\n65535\n" + twoPixels + twoPixels, false},
    {"PixelsCutShort", "P6\n2 1\n255\n" + twoPixels.substr(0, 5), false},
    {"NoPixels", "P6\n2 1\n255", false},
    {"ZeroWidth", "P6\n0 1\n255\n", false},
    {"SideWithALetter", "P6\n2x 1\n255\n" + twoPixels, false},
    {"SideTooLarge", "P6\n999999 1\n255\n" + twoPixels, false},
    {"Empty", "", false},
};

class PpmReadTest : public ::testing::TestWithParam<PpmCase> {};

TEST_P(PpmReadTest, ReadsOnlyWhatWritePpmWrites) {
    const PpmCase& c = GetParam();
    // Starts with a size and value that no accepted row yields, so the checks can tell a picture
    // that was filled from one a refused read left alone.
    record::Picture picture = flat(1, 1, 9);
    const bool read = record::readPpm(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), picture);
    // Stops on a mismatch, because the branch below picks its expectations by the actual result.
    ASSERT_EQ(read, c.read);
    if (read) {
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 1);
        EXPECT_EQ(picture.rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    } else {
        EXPECT_EQ(picture.width, 1) << "untouched";
        EXPECT_EQ(picture.rgb, std::vector<uint8_t>(3, 9)) << "untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PpmReadTest, ::testing::ValuesIn(ppmCases),
                         [](const ::testing::TestParamInfo<PpmCase>& p) { return std::string(p.param.name); });

TEST(SoundTrack, WavHoldsTheMusicLoopedToTheExactLength) {
    const std::string path = testsupport::makeScratchDir("record_wav") + "/track.wav";
    record::Pcm pcm;
    pcm.rate = 1000;
    pcm.channels = 2;
    // Seven frames out of these three mean two full rounds and the first frame once more, so the
    // loop has to end in the middle of the music.
    pcm.samples = {1, -1, 2, -2, 3, -3};  // three stereo frames
    std::string error;
    ASSERT_TRUE(record::writeLoopedWav(path, pcm, 7, error)) << error;
    const std::string bytes = testsupport::readFile(path);
    // A header of 44 bytes, then seven frames of two channels with two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 7 * 4);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // The header gives the music's own format: 2 channels, 1000 frames a second, 28 sample bytes.
    auto number = [&bytes](size_t at, int size) {
        uint32_t value = 0;
        // WAV numbers are little-endian, so the bytes are taken from the last to the first. The
        // rate 1000 is stored as E8 03 00 00 and builds up as 0, 0, 3, then 3 * 256 + 232. The
        // cast to uint8_t keeps a byte above 127 from turning negative.
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
        return value;
    };
    EXPECT_EQ(number(22, 2), 2u);
    EXPECT_EQ(number(24, 4), 1000u);
    EXPECT_EQ(number(28, 4), 4000u) << "bytes a second";
    EXPECT_EQ(number(40, 4), 28u);
    std::vector<int16_t> data((bytes.size() - 44) / 2);
    // Copied rather than cast, which avoids reading through a misaligned pointer. The samples are
    // compared in the machine's own byte order, so this expects a little-endian host.
    std::memcpy(data.data(), bytes.data() + 44, bytes.size() - 44);
    const std::vector<int16_t> expected = {1, -1, 2, -2, 3, -3, 1, -1, 2, -2, 3, -3, 1, -1};
    EXPECT_EQ(data, expected);

    // Music without samples is no error: the track still gets its full length, at four bytes a
    // frame. The path is the one used above, so 64 bytes also show that the longer file of 72 was
    // replaced and not written over in part.
    record::Pcm silence;
    ASSERT_TRUE(record::writeLoopedWav(path, silence, 5, error)) << error;
    EXPECT_EQ(testsupport::readFile(path).size(), 44u + 5 * 4);
    EXPECT_FALSE(record::writeLoopedWav("/nonexistent-folder/x.wav", pcm, 1, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// What the command line leaves in Options, field by field, written out for each case.
struct ParsedOptions {
    // The tables fill these fields by position, so a change of order here silently shifts values
    // between fields of the same type.
    const char* video;
    int width, height, fps;
    const char* variant;
    const char* scriptFile;
    // Zero stands for an option that was not given. It cannot be confused with a given value,
    // since the refusals below show that --length 0 is turned down.
    double lengthSeconds;
    int loadingFrames;
    const char* statesFile;
    const char* dumpDir;
    int dumpEvery;
    bool help;
};

struct OptionCase {
    const char* name;
    // Without the program's name, which argumentsOf puts in front.
    std::vector<const char*> args;
    ParsedOptions parsed;
};

// Rows that leave an option out also check that the others do not disturb its default: OtherOrder
// gives no --fps and keeps 60. Both ends of the ranges, 16 and 4096 for a side and 1 and 240 for
// the rate, are accepted.
const OptionCase optionCases[] = {
    {"Defaults", {}, {"", 800, 600, 60, "", "", 0, 0, "", "", 0, false}},
    {"AllGiven",
     {"--out", "x.mp4", "--size", "320x240", "--fps", "30", "--variant", "accum", "--length", "3",
      "--script", "keys.txt", "--loading-frames", "45", "--states", "states.txt", "--dump-changes", "frames",
      "--dump-every", "120"},
     {"x.mp4", 320, 240, 30, "accum", "keys.txt", 3, 45, "states.txt", "frames", 120, false}},
    {"OtherOrder",
     {"--dump-every", "7", "--states", "s", "--variant", "feedback", "--dump-changes", "d", "--length", "9.5",
      "--loading-frames", "1", "--size", "640x360", "--out", "o/show.mp4", "--script", "k"},
     {"o/show.mp4", 640, 360, 60, "feedback", "k", 9.5, 1, "s", "d", 7, false}},
    {"SmallestAndLargest",
     {"--size", "16x4096", "--fps", "240"},
     {"", 16, 4096, 240, "", "", 0, 0, "", "", 0, false}},
    {"OneFrameASecond", {"--fps", "1"}, {"", 800, 600, 1, "", "", 0, 0, "", "", 0, false}},
    {"LaterValueWins", {"--fps", "30", "--fps", "50"}, {"", 800, 600, 50, "", "", 0, 0, "", "", 0, false}},
    {"Help", {"--help"}, {"", 800, 600, 60, "", "", 0, 0, "", "", 0, true}},
    {"ShortHelpAmongOthers", {"--fps", "25", "-h"}, {"", 800, 600, 25, "", "", 0, 0, "", "", 0, true}},
};

std::vector<char*> argumentsOf(const std::vector<const char*>& args) {
    // The strings are literals that outlive the vector, which owns only the pointers. The casts
    // merely fit the char** parameter; writing through them would be undefined. Unlike main's argv
    // there is no null at the end, so the count passed along is the only bound.
    std::vector<char*> argv = {const_cast<char*>("teaser_record")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    return argv;
}

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, ReadsEveryValue) {
    std::vector<char*> argv = argumentsOf(GetParam().args);
    record::Options options;
    std::string error;
    ASSERT_TRUE(record::parseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    EXPECT_EQ(error, "");
    const ParsedOptions& e = GetParam().parsed;
    EXPECT_EQ(options.video, e.video);
    EXPECT_EQ(options.width, e.width);
    EXPECT_EQ(options.height, e.height);
    EXPECT_EQ(options.fps, e.fps);
    EXPECT_EQ(options.variant, e.variant);
    EXPECT_EQ(options.scriptFile, e.scriptFile);
    EXPECT_EQ(options.lengthSeconds, e.lengthSeconds);
    EXPECT_EQ(options.loadingFrames, e.loadingFrames);
    EXPECT_EQ(options.statesFile, e.statesFile);
    EXPECT_EQ(options.dumpDir, e.dumpDir);
    EXPECT_EQ(options.dumpEvery, e.dumpEvery);
    EXPECT_EQ(options.help, e.help);
}

INSTANTIATE_TEST_SUITE_P(Table, OptionsTest, ::testing::ValuesIn(optionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& p) {
                             return std::string(p.param.name);
                         });

struct RefusalCase {
    const char* name;
    std::vector<const char*> args;
    const char* error;  // the whole message
};

// Each row breaks one rule only: 14 and 4098 are even, so they fail on the range, while 321 is in
// range and fails on parity. An unknown name at the very end gets the double wording, as nothing
// follows it that could be its value.
const RefusalCase refusalCases[] = {
    {"OddSize",
     {"--size", "321x240"},
     "--size wants even sides (the video's colour format halves them): 321x240"},
    {"SizeWithoutX", {"--size", "320"}, "--size wants WIDTHxHEIGHT, 16 to 4096 each: 320"},
    {"SizeTooSmall", {"--size", "14x240"}, "--size wants WIDTHxHEIGHT, 16 to 4096 each: 14x240"},
    {"SizeTooLarge", {"--size", "320x4098"}, "--size wants WIDTHxHEIGHT, 16 to 4096 each: 320x4098"},
    {"SizeWithUnits", {"--size", "320x240px"}, "--size wants WIDTHxHEIGHT, 16 to 4096 each: 320x240px"},
    {"ZeroFps", {"--fps", "0"}, "--fps wants a whole number from 1 to 240: 0"},
    {"NegativeFps", {"--fps", "-30"}, "--fps wants a whole number from 1 to 240: -30"},
    {"FpsTooHigh", {"--fps", "241"}, "--fps wants a whole number from 1 to 240: 241"},
    {"FractionalFps", {"--fps", "29.97"}, "--fps wants a whole number from 1 to 240: 29.97"},
    {"UnknownVariant", {"--variant", "glow"}, "--variant wants feedback or accum: glow"},
    {"ZeroLength", {"--length", "0"}, "--length wants seconds above 0: 0"},
    {"LengthNoNumber", {"--length", "long"}, "--length wants seconds above 0: long"},
    {"ZeroLoadingFrames", {"--loading-frames", "0"}, "--loading-frames wants a whole number above 0: 0"},
    {"ZeroDumpEvery", {"--dump-every", "0"}, "--dump-every wants a whole number above 0: 0"},
    {"UnknownOption", {"--colour", "red"}, "unknown option: --colour"},
    {"UnknownOptionLast", {"--fps", "30", "--colour"}, "unknown option or missing value: --colour"},
    {"MissingValue", {"--out"}, "unknown option or missing value: --out"},
    {"MissingValueAfterOthers", {"--size", "320x240", "--fps"}, "unknown option or missing value: --fps"},
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class OptionRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OptionRefusalTest, SaysWhatIsWrong) {
    std::vector<char*> argv = argumentsOf(GetParam().args);
    record::Options options;
    std::string error;
    EXPECT_FALSE(record::parseOptions(static_cast<int>(argv.size()), argv.data(), options, error));
    // Compared whole, unlike the script errors above, so any change of wording has to be made in
    // the table too.
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Table, OptionRefusalTest, ::testing::ValuesIn(refusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& p) {
                             return std::string(p.param.name);
                         });

// Only the last extension is replaced and the folder is kept; a name without an extension gets the
// suffix appended.
TEST(Options, SiblingFilesTakeTheVideosStem) {
    EXPECT_EQ(record::siblingPath("out/show.mp4", ".sheet.png"), "out/show.sheet.png");
    EXPECT_EQ(record::siblingPath("show", ".hashes.txt"), "show.hashes.txt");
}

// --- The crash report ----------------------------------------------------------------------------

// Faults of the kinds a recording can die of, each hidden from the optimiser so that it really
// happens at run time.
void writeThroughNull() {
    // Both volatiles are needed: the outer one makes the compiler load the pointer at run time and
    // so not know that it is null, the inner one keeps the store from being dropped.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
volatile bool deeper = true;  // always true; the compiler cannot know it
int recurseForever(int depth) {
    // Each call takes at least a kilobyte, so a stack of 8 MiB runs out before depth 8192.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // The addition after the call keeps this from being a tail call, which could be turned into a
    // loop that never uses up the stack.
    return deeper ? recurseForever(depth + 1) + frame[0] : 0;
}
void overflowTheStack() { std::printf("%d\n", recurseForever(0)); }

struct CrashCase {
    const char* name;
    void (*crash)();
    int signal;
    const char* line;
};

// A stack overflow arrives as SIGSEGV like the null write but leaves no room for a handler on the
// same stack, so that row passes only if the report runs on a stack of its own.
const CrashCase crashCases[] = {
    {"NullWrite", writeThroughNull, SIGSEGV, "SIGSEGV"},
    {"StackOverflow", overflowTheStack, SIGSEGV, "SIGSEGV"},
    {"Abort", [] { std::abort(); }, SIGABRT, "SIGABRT"},
};

class CrashReportTest : public ::testing::TestWithParam<CrashCase> {};

// The line and a stack that names this program go to standard error, and the process still ends
// by the signal, as it would have without the report.
TEST_P(CrashReportTest, SaysWhereAndEndsByTheSameSignal) {
    // In this style the child starts the test program afresh and runs up to the death test,
    // instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CrashCase& c = GetParam();
    // This is a regular expression, hence the escaped parentheses. The report opens with the fixed
    // name teaser_record, while the stack must name test_record, the program that really runs.
    const std::string expected = std::string("teaser_record: crashed \\(") + c.line +
                                 "\\); the stack of the thread that crashed, innermost first:\n.*test_record";
    // The block runs in a child process, so the handler never gets installed in the test program
    // itself. KilledBySignal fails on an ordinary exit, even one with a non-zero status.
    EXPECT_EXIT(
        {
            record::installCrashReport();
            c.crash();
        },
        ::testing::KilledBySignal(c.signal), expected);
}

// A handler set before (a sanitizer's, in a sanitizer build) keeps the signal.
TEST(CrashReport, LeavesAHandlerAlreadyInPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit status 3 can come only from the handler set first: had the report taken the signal
    // over, the child would have died by it. _Exit flushes nothing, but stderr is unbuffered, so
    // the line still gets out.
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, [](int) {
                std::fputs("the handler set before\n", stderr);
                std::_Exit(3);
            });
            record::installCrashReport();
            writeThroughNull();
        },
        ::testing::ExitedWithCode(3), "the handler set before");
}

INSTANTIATE_TEST_SUITE_P(Table, CrashReportTest, ::testing::ValuesIn(crashCases),
                         [](const ::testing::TestParamInfo<CrashCase>& p) { return std::string(p.param.name); });

}  // namespace
