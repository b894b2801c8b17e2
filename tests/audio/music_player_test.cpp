// tests/audio/music_player_test.cpp -- the music player: version rule, error texts, console lines,
// and the music that reaches a real SDL audio device (the disk driver, which records the mix).
#include "audio/music_player.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <thread>

#include "platform/fsound.h"
#include "tests/audio/audio_test_support.h"
#include "tests/support/test_paths.h"
#include "tools/writers/mp3_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

using audiotest::ScopedEnv;
using audiotest::StdoutCapture;

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// ---- The version rule.

struct VersionCase {
    const char* name;
    float version;
    bool supported;
};
const VersionCase versionCases[] = {
    {"Required", 3.33f, true},
    {"Newer", 3.4f, true},
    {"OneHundredthBelow", 3.32f, false},
    {"OneStepBelow", 3.3299997f, false},  // the float just below 3.33f
    {"OlderMajor", 2.0f, false},
    {"NotANumber", NAN, false},
};
class SoundVersionTest : public ::testing::TestWithParam<VersionCase> {};
TEST_P(SoundVersionTest, AtLeast333) { EXPECT_EQ(soundVersionSupported(GetParam().version), GetParam().supported); }
INSTANTIATE_TEST_SUITE_P(Table, SoundVersionTest, ::testing::ValuesIn(versionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.name); });

TEST(SoundVersion, OurLayerPassesAndTheRefusalLineShows333) {
    EXPECT_TRUE(soundVersionSupported(FSOUND_GetVersion()));
    std::string dir = testsupport::makeScratchDir("audio_version_line");
    StdoutCapture capture(dir + "/stdout.txt");
    printWrongSoundVersion();
    EXPECT_EQ(capture.finish(), "Error : You are using the wrong DLL version!  You should be using FMOD 3.33\n");
}

// ---- The error texts.

struct TextCase {
    const char* name;
    int code;
    const char* text;
};
const TextCase textCases[] = {
    {"NoErrors", 0, "No errors"},
    {"AfterInitDoubleSpaces", 1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
    {"OutputDevice", 3, "Error initializing output device."},
    {"FileNotFound", 9, "File not found"},
    {"UnknownFormat", 10, "Unknown file format"},
    {"MemoryTrailingBlank", 12, "Not enough memory "},
    {"NoChannel", 17, "Failed to allocate a new channel"},
    {"LastInTable", 19, "Required Mediaplayer codec is not installed"},
    {"PastTable", 20, "Unknown error"},
    {"MinusOne", -1, "Unknown error"},
    {"Lowest", INT_MIN, "Unknown error"},
};
class SoundErrorTextTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(SoundErrorTextTest, Exact) { EXPECT_STREQ(soundErrorText(GetParam().code), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Table, SoundErrorTextTest, ::testing::ValuesIn(textCases),
                         [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

// ---- init and load with a silent device: what the console shows and what init answers.

enum class Fixture { None, Missing, Text, BrokenWave, GoodWave, LongName };
struct LoadCase {
    const char* name;
    Fixture fixture;
    bool result;
    const char* output;
};
const LoadCase loadCases[] = {
    {"NullName", Fixture::None, false, ""},
    {"MissingFile", Fixture::Missing, false, "Loading the song...\n\nFile not found\n"},
    {"TextFile", Fixture::Text, false, "Loading the song...\n\nUnknown file format\n"},
    {"CutOffWave", Fixture::BrokenWave, false, "Loading the song...\n\nError loading file\n"},
    {"NameOver255", Fixture::LongName, false,
     "Loading the song...\n\nAn invalid parameter was passed to this function\n"},
    {"GoodWave", Fixture::GoodWave, true, "Loading the song...\n\n"},
};

class MusicPlayerLoadTest : public ::testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override { dir = testsupport::makeScratchDir(std::string("audio_load_") + GetParam().name); }
    // The file name the case hands to init (empty for NullName).
    std::string prepare(Fixture fixture) {
        std::string wave = pack::encodeWav(audiotest::tone(0.3, 0.1), 2, audiotest::toneRate);
        switch (fixture) {
        case Fixture::None:
            return {};
        case Fixture::Missing:
            return dir + "/rage.mp3";
        case Fixture::Text:
            testsupport::writeFile(dir + "/rage.mp3", "this is a note, not music\n");
            return dir + "/rage.mp3";
        case Fixture::BrokenWave:
            testsupport::writeFile(dir + "/rage.wav", wave.substr(0, 20));
            return dir + "/rage.wav";
        case Fixture::GoodWave:
            testsupport::writeFile(dir + "/rage.wav", wave);
            return dir + "/rage.wav";
        case Fixture::LongName: {
            std::string name = dir + "/" + std::string(240, 'a');
            testsupport::writeFile(name, wave);  // the file exists and would load
            return name;
        }
        }
        return {};
    }
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::string dir;
};

TEST_P(MusicPlayerLoadTest, ConsoleAndResult) {
    const LoadCase& c = GetParam();
    std::string file = prepare(c.fixture);
    ASSERT_TRUE(c.fixture != Fixture::LongName || file.size() > 255);
    MusicPlayer player;
    StdoutCapture capture(dir + "/stdout.txt");
    bool loaded = player.init(c.fixture == Fixture::None ? nullptr : file.c_str());
    EXPECT_EQ(capture.finish(), c.output);
    EXPECT_EQ(loaded, c.result);
    EXPECT_EQ(player.sample != nullptr, c.result);
    EXPECT_EQ(std::string(player.fileName), c.result ? file : std::string());
}
INSTANTIATE_TEST_SUITE_P(Table, MusicPlayerLoadTest, ::testing::ValuesIn(loadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

// After a failed init the player still closes the layer when it goes: stop on channel 0, then close.
TEST(MusicPlayerLifetime, DestructorClosesAfterFailedInit) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string dir = testsupport::makeScratchDir("audio_destructor");
    {
        MusicPlayer player;
        StdoutCapture capture(dir + "/stdout.txt");
        EXPECT_FALSE(player.init((dir + "/missing.mp3").c_str()));
        capture.finish();
        EXPECT_EQ(player.channel, 0);
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // the device opened before the load failed
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(FSOUND_StopSound(0));
    EXPECT_EQ(FSOUND_GetError(), SoundErrorUninitialized);
}

// No sound device at all: init reports the device error, and the program carries on silently.
TEST(MusicPlayerLifetime, NoDeviceFailsWithItsLineAndStaysSilent) {
    std::string dir = testsupport::makeScratchDir("audio_no_device");
    std::string file = dir + "/rage.wav";
    testsupport::writeFile(file, pack::encodeWav(audiotest::tone(0.3, 0.1), 2, audiotest::toneRate));
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_sound_device");
    MusicPlayer player;
    StdoutCapture capture(dir + "/stdout.txt");
    bool started = player.init(file.c_str());
    int channel = started ? player.play() : -1;
    std::string output = capture.finish();
    EXPECT_FALSE(started);
    EXPECT_EQ(output, "Error initializing output device.\n");
    EXPECT_EQ(player.sample, nullptr);
    EXPECT_EQ(channel, -1);
    EXPECT_EQ(player.play(), -1);  // a caller that plays anyway gets no channel, and no crash
    player.close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// ---- The music goes on decoding after init: a failure found then is printed once, by the check
// the show makes every frame.

struct DecodingCase {
    const char* name;
    bool fails;
};
const DecodingCase decodingCases[] = {{"GoodMp3", false}, {"FlacHeaderThenMp3", true}};

class MusicPlayerDecodingTest : public ::testing::TestWithParam<DecodingCase> {
protected:
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_P(MusicPlayerDecodingTest, CheckPrintsAFailureOnce) {
    const DecodingCase& c = GetParam();
    const std::string dir = testsupport::makeScratchDir(std::string("audio_decoding_") + c.name);
    const std::string file = dir + "/rage.mp3";
    const std::string mp3 = pack::encodeMp3(audiotest::tone(0.3, 2.0), audiotest::toneRate);
    // The MP3 decoder opens the second as MP3; read whole, it is a FLAC stream with no sound.
    const std::string header = c.fails ? audiotest::flacStreamHeader(audiotest::toneRate, 2, 88200) : "";
    testsupport::writeFile(file, header + mp3);

    MusicPlayer player;
    StdoutCapture capture(dir + "/stdout.txt");
    ASSERT_TRUE(player.init(file.c_str()));
    // A decoding that fails quickly may have ended already: then there is no channel to play on.
    const int channel = player.play();
    EXPECT_TRUE(channel >= 0 || c.fails);
    // Frames of the show: until the decoding has ended, and a few after.
    int failuresSeen = 0;
    int framesAfter = 0;
    const auto start = std::chrono::steady_clock::now();
    while (framesAfter < 5 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        failuresSeen += player.checkDecoding();
        framesAfter += player.decodingSettled;
        sleepSeconds(0.002);
    }
    const std::string output = capture.finish();
    ASSERT_TRUE(player.decodingSettled) << "the decoding never ended";
    EXPECT_EQ(failuresSeen, c.fails ? 1 : 0);
    EXPECT_EQ(output, c.fails ? "Loading the song...\n\nError loading file\n" : "Loading the song...\n\n");
    EXPECT_EQ(soundChannelPlaying(player.channel), !c.fails);
}
INSTANTIATE_TEST_SUITE_P(Table, MusicPlayerDecodingTest, ::testing::ValuesIn(decodingCases),
                         [](const ::testing::TestParamInfo<DecodingCase>& p) { return std::string(p.param.name); });

// Without music there is nothing to check, and nothing is said.
TEST(MusicPlayerDecoding, NoMusicNoCheck) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const std::string dir = testsupport::makeScratchDir("audio_decoding_none");
    MusicPlayer player;
    StdoutCapture capture(dir + "/stdout.txt");
    EXPECT_FALSE(player.init((dir + "/missing.mp3").c_str()));
    EXPECT_FALSE(player.checkDecoding());
    EXPECT_EQ(capture.finish(), "Loading the song...\n\nFile not found\n");
}

// ---- What reaches the device: SDL's disk driver writes the mixed output to a file.

struct MixCase {
    const char* name;
    double amplitude;
};
const MixCase mixCases[] = {{"Loud", 0.5}, {"Quiet", 0.125}};

class MusicPlayerMixTest : public ::testing::TestWithParam<MixCase> {
protected:
    void SetUp() override {
        dir = testsupport::makeScratchDir(std::string("audio_mix_") + GetParam().name);
        recording = dir + "/device.raw";
        output = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", recording.c_str());
    }
    std::vector<int16_t> readRecording() const {
        std::string bytes = testsupport::readFile(recording);
        std::vector<int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                              static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        return samples;
    }
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    std::unique_ptr<ScopedEnv> output;
    std::string dir, recording;
};

TEST_P(MusicPlayerMixTest, DeviceGetsTheLoopedFileUntilStopAndClose) {
    constexpr double toneSeconds = 0.25;
    std::vector<int16_t> music = audiotest::tone(GetParam().amplitude, toneSeconds);
    size_t musicFrames = music.size() / 2;
    std::string file = dir + "/rage.wav";
    ASSERT_TRUE(testsupport::writeFile(file, pack::encodeWav(music, 2, audiotest::toneRate)));

    // The device writes in real time, at whatever pace a busy machine allows: wait for what the
    // device has received, never for a fixed time.
    struct Heard {
        size_t frames = 0, first = 0, last = 0;
        bool any = false;
    };
    auto listen = [&](std::vector<int16_t>& mixed) {
        mixed = readRecording();
        Heard h;
        h.frames = mixed.size() / 2;
        for (size_t i = 0; i < h.frames; ++i) {
            if (mixed[2 * i] != 0 || mixed[2 * i + 1] != 0) {
                h.last = i;
                if (!h.any)
                    h.first = i;
                h.any = true;
            }
        }
        return h;
    };
    auto waitFor = [&](auto holds) {
        std::vector<int16_t> mixed;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!holds(listen(mixed)) && std::chrono::steady_clock::now() < deadline)
            sleepSeconds(0.02);
    };
    const size_t silenceAfterStop = static_cast<size_t>(0.15 * audiotest::toneRate);

    MusicPlayer player;
    StdoutCapture capture(dir + "/stdout.txt");
    ASSERT_TRUE(player.init(file.c_str()));
    ASSERT_GE(player.play(), 0);
    // More than two passes of the file before the stop.
    waitFor([&](const Heard& h) { return h.any && h.last + 1 - h.first > 2 * musicFrames + musicFrames / 2; });
    player.stop();
    waitFor([&](const Heard& h) { return h.any && h.frames - 1 - h.last > silenceAfterStop; });
    player.close();
    capture.finish();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    std::vector<int16_t> mixed;
    const Heard heard = listen(mixed);
    const size_t frames = heard.frames, first = heard.first, last = heard.last;
    ASSERT_TRUE(heard.any) << "the device got only silence";

    // The music as decoded, sample for sample, and looped: more than two passes before the stop.
    size_t sounding = last + 1 - first;
    ASSERT_GT(sounding, 2 * musicFrames);
    for (size_t i = 0; i < 2 * musicFrames; ++i) {
        size_t k = i % musicFrames;
        ASSERT_EQ(mixed[2 * (first + i)], music[2 * k]) << "frame " << i;
        ASSERT_EQ(mixed[2 * (first + i) + 1], music[2 * k + 1]) << "frame " << i;
    }
    // Its loudness is the file's.
    double expected = audiotest::rms(music.data(), music.size());
    EXPECT_NEAR(audiotest::rms(mixed.data() + 2 * first, 2 * sounding) / expected, 1.0, 0.03);
    // After the stop the device kept running, silent, until close.
    EXPECT_GT(frames - 1 - last, silenceAfterStop);
    // Closed: nothing more reaches the recording.
    size_t closedSize = testsupport::readFile(recording).size();
    sleepSeconds(0.2);
    EXPECT_EQ(testsupport::readFile(recording).size(), closedSize);
}
INSTANTIATE_TEST_SUITE_P(Table, MusicPlayerMixTest, ::testing::ValuesIn(mixCases),
                         [](const ::testing::TestParamInfo<MixCase>& p) { return std::string(p.param.name); });

}  // namespace
