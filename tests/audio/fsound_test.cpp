// tests/audio/fsound_test.cpp -- our sound layer: calls in any order, error codes, channels, slots
// and the play mode, on SDL's dummy audio driver (a real device that plays into nothing).
#include "platform/fsound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/audio/audio_test_support.h"
#include "tests/support/test_paths.h"
#include "tools/writers/mp3_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

using audiotest::ScopedEnv;

constexpr int mixRate = 44100;
constexpr int channels = 32;

// A short stereo WAV in a fresh scratch folder; its name.
std::string writeTone(const std::string& scratch, double seconds = 0.1) {
    std::string file = testsupport::makeScratchDir(scratch) + "/tone.wav";
    testsupport::writeFile(file, pack::encodeWav(audiotest::tone(0.3, seconds), 2, audiotest::toneRate));
    return file;
}

class SoundLayerTest : public ::testing::Test {
protected:
    void TearDown() override { FSOUND_Close(); }
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

// ---- Every call is safe in any order; a call that cannot act says why.

struct OrderCase {
    const char* name;
    bool initialised;  // FSOUND_Init(44100, 32, 2) first
    bool (*call)();    // true when the call answered as it should
    int error;
};
int foreignObject;
FSOUND_SAMPLE* foreignHandle() { return reinterpret_cast<FSOUND_SAMPLE*>(&foreignObject); }

const OrderCase orderCases[] = {
    {"CloseBeforeInit", false, [] { FSOUND_Close(); return true; }, SoundErrorNone},
    {"StopBeforeInit", false, [] { return !FSOUND_StopSound(0); }, SoundErrorUninitialized},
    {"LoadBeforeInit", false, [] { return !FSOUND_Sample_Load(-1, "tone.wav", 0, 0); }, SoundErrorUninitialized},
    {"PlayBeforeInit", false, [] { return FSOUND_PlaySound(-1, foreignHandle()) == -1; }, SoundErrorUninitialized},
    {"InitTwice", true, [] { return !FSOUND_Init(mixRate, channels, 2); }, SoundErrorBusy},
    {"StopSilentChannel", true, [] { return FSOUND_StopSound(0); }, SoundErrorNone},
    {"StopPastLastChannel", true, [] { return !FSOUND_StopSound(channels); }, SoundErrorInvalidParam},
    {"StopAnyChannel", true, [] { return !FSOUND_StopSound(-1); }, SoundErrorInvalidParam},
    {"PlayNothing", true, [] { return FSOUND_PlaySound(-1, nullptr) == -1; }, SoundErrorInvalidParam},
    {"PlayForeignHandle", true, [] { return FSOUND_PlaySound(-1, foreignHandle()) == -1; },
     SoundErrorInvalidParam},
    {"LoadNullName", true, [] { return !FSOUND_Sample_Load(-1, nullptr, 0, 0); }, SoundErrorInvalidParam},
    {"LoadFromMemoryLength", true, [] { return !FSOUND_Sample_Load(-1, "tone.wav", 0, 100); },
     SoundErrorInvalidParam},
    {"LoadUnknownMode", true, [] { return !FSOUND_Sample_Load(-1, "tone.wav", 0x80, 0); }, SoundErrorInvalidParam},
    {"LoadSlotPastTable", true, [] { return !FSOUND_Sample_Load(256, "tone.wav", 0, 0); }, SoundErrorInvalidParam},
    {"StateOfNothing", true, [] { return soundSampleState(nullptr) == SoundSampleState::NoSample; },
     SoundErrorInvalidParam},
    {"StateOfForeignHandle", true,
     [] { return soundSampleState(foreignHandle()) == SoundSampleState::NoSample; }, SoundErrorInvalidParam},
    {"PlayingBeforeInit", false, [] { return !soundChannelPlaying(0); }, SoundErrorUninitialized},
    {"PlayingSilentChannel", true, [] { return !soundChannelPlaying(0); }, SoundErrorNone},
    {"PlayingPastLastChannel", true, [] { return !soundChannelPlaying(channels); }, SoundErrorInvalidParam},
};
class SoundLayerOrderTest : public SoundLayerTest, public ::testing::WithParamInterface<OrderCase> {};
TEST_P(SoundLayerOrderTest, AnswersWithItsCode) {
    if (GetParam().initialised) {
        ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    }
    EXPECT_TRUE(GetParam().call());
    EXPECT_EQ(FSOUND_GetError(), GetParam().error);
}
INSTANTIATE_TEST_SUITE_P(Table, SoundLayerOrderTest, ::testing::ValuesIn(orderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return std::string(p.param.name); });

struct InitCase {
    const char* name;
    int mixRate;
    int channels;
};
const InitCase badInitCases[] = {
    {"NoRate", 0, 32}, {"RateTooHigh", 1000000, 32}, {"NoChannels", 44100, 0}, {"TooManyChannels", 44100, 1000},
};
class SoundLayerBadInitTest : public SoundLayerTest, public ::testing::WithParamInterface<InitCase> {};
TEST_P(SoundLayerBadInitTest, RefusedWithoutOpeningTheDevice) {
    EXPECT_FALSE(FSOUND_Init(GetParam().mixRate, GetParam().channels, 2));
    EXPECT_EQ(FSOUND_GetError(), SoundErrorInvalidParam);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
INSTANTIATE_TEST_SUITE_P(Table, SoundLayerBadInitTest, ::testing::ValuesIn(badInitCases),
                         [](const ::testing::TestParamInfo<InitCase>& p) { return std::string(p.param.name); });

TEST_F(SoundLayerTest, OpensTheDeviceAt44100StereoWith32Channels) {
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    int rate = 0, count = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &count), 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(Mix_AllocateChannels(-1), 32);
    FSOUND_Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorNone);
}

// ---- Channels: the lowest free one, a given one, and none left.

TEST_F(SoundLayerTest, ChannelsRunOutAndAGivenChannelIsReused) {
    std::string file = writeTone("fsound_channels", 2.0);
    ASSERT_TRUE(FSOUND_Init(mixRate, 2, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), 0, 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 0);
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 1);
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), -1);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorChannelAlloc);
    EXPECT_EQ(FSOUND_PlaySound(1, sample), 1);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorNone);
    EXPECT_TRUE(FSOUND_StopSound(0));
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 0);
}

// ---- Samples: handles die with their slot and with close, and are then refused, not followed.

TEST_F(SoundLayerTest, StaleHandlesAreRefused) {
    std::string file = writeTone("fsound_stale");
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* first = FSOUND_Sample_Load(3, file.c_str(), 0, 0);
    FSOUND_SAMPLE* second = FSOUND_Sample_Load(3, file.c_str(), 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(-1, first), -1);  // replaced in its slot
    EXPECT_EQ(FSOUND_GetError(), SoundErrorInvalidParam);
    EXPECT_EQ(FSOUND_PlaySound(-1, second), 0);

    FSOUND_Close();
    EXPECT_EQ(FSOUND_PlaySound(-1, second), -1);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorUninitialized);
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    EXPECT_EQ(FSOUND_PlaySound(-1, second), -1);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorInvalidParam);
}

// ---- The mode: 0 loops until stopped (the music lasts as long as the show), PlayOnce ends.

struct ModeCase {
    const char* name;
    unsigned int mode;
    bool stillPlaying;
};
const ModeCase modeCases[] = {{"DefaultLoops", soundModeDefault, true}, {"PlayOnceEnds", soundModePlayOnce, false}};
class SoundLayerModeTest : public SoundLayerTest, public ::testing::WithParamInterface<ModeCase> {};
TEST_P(SoundLayerModeTest, AfterThreeLengths) {
    std::string file = writeTone(std::string("fsound_mode_") + GetParam().name, 0.1);
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), GetParam().mode, 0);
    ASSERT_NE(sample, nullptr);
    int channel = FSOUND_PlaySound(-1, sample);
    ASSERT_GE(channel, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(Mix_Playing(channel) != 0, GetParam().stillPlaying);
}
INSTANTIATE_TEST_SUITE_P(Table, SoundLayerModeTest, ::testing::ValuesIn(modeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

}  // namespace

// ---- What a loaded sample holds: its length in frames at the device's rate, and its format.

struct SampleCase {
    const char* name;
    int channels;
    int rate;     // Hz, of the file
    int frames;   // in the file
    unsigned int expectedFrames;  // at the device's 44100 Hz
};
const SampleCase sampleCases[] = {
    {"StereoAtTheDeviceRate", 2, 44100, 22050, 22050},
    {"MonoAtHalfTheRate", 1, 22050, 22050, 44100},
};

class SoundLayerSampleTest : public SoundLayerTest, public ::testing::WithParamInterface<SampleCase> {};
TEST_P(SoundLayerSampleTest, KnowsItsLengthRateAndFormat) {
    const SampleCase& c = GetParam();
    const std::string file = testsupport::makeScratchDir(std::string("fsound_sample_") + c.name) + "/s.wav";
    testsupport::writeFile(file, pack::encodeWav(std::vector<int16_t>(c.frames * c.channels, 1000), c.channels,
                                                 c.rate));
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), soundModePlayOnce, 0);
    ASSERT_NE(sample, nullptr);
    // Resampling may round the length by a frame or two.
    EXPECT_NEAR(FSOUND_Sample_GetLength(sample), c.expectedFrames, 4.0);
    int rate = 0, volume = 0, pan = 0, priority = 0;
    ASSERT_TRUE(FSOUND_Sample_GetDefaults(sample, &rate, &volume, &pan, &priority));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(FSOUND_Sample_GetMode(sample), soundModePlayOnce | soundModeStereo | soundModeBits16);
    FSOUND_Close();
    EXPECT_EQ(FSOUND_Sample_GetLength(sample), 0u) << "a handle from before the close is no sample";
    EXPECT_EQ(FSOUND_GetError(), SoundErrorInvalidParam);
}
INSTANTIATE_TEST_SUITE_P(Table, SoundLayerSampleTest, ::testing::ValuesIn(sampleCases),
                         [](const ::testing::TestParamInfo<SampleCase>& p) { return std::string(p.param.name); });

// ---- Compressed files are decoded behind the caller's back; what the caller sees stays the same.

namespace {

// An MP3 of a stereo tone in a fresh scratch folder; its name.
std::string writeMp3(const std::string& scratch, double seconds) {
    std::string file = testsupport::makeScratchDir(scratch) + "/tone.mp3";
    testsupport::writeFile(file, pack::encodeMp3(audiotest::tone(0.3, seconds), audiotest::toneRate));
    return file;
}

// The file decoded in one piece by the library itself: its length in frames of the device.
unsigned int wholeDecodeFrames(const std::string& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    const unsigned int frames = chunk ? chunk->alen / 4 : 0;  // 16-bit stereo
    Mix_FreeChunk(chunk);
    return frames;
}

}  // namespace

TEST_F(SoundLayerTest, CompressedSampleAnswersAsIfDecodedInTheCall) {
    std::string file = writeMp3("fsound_mp3_answers", 3.0);
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), soundModeDefault, 0);
    ASSERT_NE(sample, nullptr) << FSOUND_GetError();
    // Asked at once, while the decoder may still run: the mode, the defaults and the whole length.
    EXPECT_EQ(FSOUND_Sample_GetMode(sample), soundModeDefault | soundModeStereo | soundModeBits16);
    int rate = 0;
    ASSERT_TRUE(FSOUND_Sample_GetDefaults(sample, &rate, nullptr, nullptr, nullptr));
    EXPECT_EQ(rate, 44100);
    const unsigned int length = FSOUND_Sample_GetLength(sample);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorNone);
    EXPECT_EQ(length, wholeDecodeFrames(file));
    EXPECT_GE(length, 3u * 44100u) << "the whole tone, not a part decoded so far";
}

TEST_F(SoundLayerTest, CompressedSamplePlaysOnTheChannelsItWasGiven) {
    std::string file = writeMp3("fsound_mp3_plays", 3.0);
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), soundModeDefault, 0);
    ASSERT_NE(sample, nullptr) << FSOUND_GetError();
    // Channels are handed out at once, lowest first, whether or not the decoding has ended; a
    // stopped one is not started when it ends.
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 0);
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 1);
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 2);
    EXPECT_TRUE(FSOUND_StopSound(1));
    EXPECT_EQ(FSOUND_PlaySound(5, sample), 5);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorNone);
    FSOUND_Sample_GetLength(sample);  // waits for the decoding
    EXPECT_NE(Mix_Playing(0), 0);
    EXPECT_EQ(Mix_Playing(1), 0);
    EXPECT_NE(Mix_Playing(2), 0);
    EXPECT_NE(Mix_Playing(5), 0);
    EXPECT_TRUE(soundChannelPlaying(0));
    EXPECT_FALSE(soundChannelPlaying(1));
    EXPECT_TRUE(soundChannelPlaying(5));
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), 1);
}

TEST_F(SoundLayerTest, CloseAndReplaceWhileDecodingReleaseEverything) {
    std::string file = writeMp3("fsound_mp3_close", 3.0);
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* first = FSOUND_Sample_Load(7, file.c_str(), soundModeDefault, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(-1, first), 0);
    FSOUND_SAMPLE* second = FSOUND_Sample_Load(7, file.c_str(), soundModeDefault, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Mix_Playing(0), 0) << "the replaced sample never starts";
    EXPECT_EQ(FSOUND_PlaySound(-1, first), -1);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorInvalidParam);
    EXPECT_EQ(FSOUND_PlaySound(-1, second), 0);
    FSOUND_Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(FSOUND_Sample_GetLength(second), 0u);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorInvalidParam);
}

// A file the decoder cannot start on still fails the load itself, as a plain-sample file does.
struct BadCompressedCase {
    const char* name;
    std::string (*bytes)();
};
std::string mpegHeaderThenZeros() { return std::string("\xFF\xFB\x90\x64", 4) + std::string(20000, '\0'); }
std::string mpegHeaderThenNoise() {
    std::string bytes("\xFF\xFB\x90\x64", 4);
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}
std::string id3TagAlone() { return std::string("ID3\x03\0\0\0\0\0\x0A", 10) + std::string(10, '\0'); }
const BadCompressedCase badCompressedCases[] = {
    {"MpegHeaderThenZeros", mpegHeaderThenZeros},
    {"MpegHeaderThenNoise", mpegHeaderThenNoise},
    {"Id3TagAlone", id3TagAlone},
};
class SoundLayerBadCompressedTest : public SoundLayerTest, public ::testing::WithParamInterface<BadCompressedCase> {};
TEST_P(SoundLayerBadCompressedTest, FailsTheLoad) {
    const std::string file =
        testsupport::makeScratchDir(std::string("fsound_bad_mp3_") + GetParam().name) + "/bad.mp3";
    testsupport::writeFile(file, GetParam().bytes());
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    EXPECT_EQ(FSOUND_Sample_Load(-1, file.c_str(), soundModeDefault, 0), nullptr);
    EXPECT_EQ(FSOUND_GetError(), SoundErrorFileBad);
}
INSTANTIATE_TEST_SUITE_P(Table, SoundLayerBadCompressedTest, ::testing::ValuesIn(badCompressedCases),
                         [](const ::testing::TestParamInfo<BadCompressedCase>& p) { return std::string(p.param.name); });

// ---- A compressed file whose start the decoder accepts and whose body it cannot decode: the load
// succeeds, and the sample's state tells, without waiting, that the decoding has failed.

namespace {

std::string mp3Tone() { return pack::encodeMp3(audiotest::tone(0.3, 1.0), audiotest::toneRate); }
std::string flacHeaderThenNoise() {
    return audiotest::flacStreamHeader(audiotest::toneRate, 2, 44100) + audiotest::noiseBytes(100000);
}
// Named .mp3, it opens as MP3 (the decoder skips the FLAC header as junk before the frames); read
// whole, it goes by its first bytes and finds no FLAC frames.
std::string flacHeaderThenMp3() {
    return audiotest::flacStreamHeader(audiotest::toneRate, 2, 44100) + mp3Tone();
}
// The same with an Ogg page's mark: read whole, it is no Ogg stream at all.
std::string oggMarkThenMp3() { return "OggS" + std::string(40, '\0') + mp3Tone(); }

}  // namespace

void PrintTo(SoundSampleState state, std::ostream* out) {
    const char* const names[] = {"NoSample", "Decoding", "Ready", "Failed"};
    *out << names[static_cast<int>(state)];
}

struct DecodingCase {
    const char* name;
    const char* fileName;
    std::string (*bytes)();
    SoundSampleState end;  // once the decoding has ended
};
const DecodingCase decodingCases[] = {
    {"Mp3Tone", "tone.mp3", mp3Tone, SoundSampleState::Ready},
    {"FlacHeaderThenNoise", "noise.flac", flacHeaderThenNoise, SoundSampleState::Failed},
    {"FlacHeaderThenMp3", "rage.mp3", flacHeaderThenMp3, SoundSampleState::Failed},
    {"OggMarkThenMp3", "rage.mp3", oggMarkThenMp3, SoundSampleState::Failed},
};
class SoundLayerDecodingTest : public SoundLayerTest, public ::testing::WithParamInterface<DecodingCase> {};
TEST_P(SoundLayerDecodingTest, StateTellsHowTheDecodingEnded) {
    const DecodingCase& c = GetParam();
    const std::string file =
        testsupport::makeScratchDir(std::string("fsound_decoding_") + c.name) + "/" + c.fileName;
    testsupport::writeFile(file, c.bytes());
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), soundModeDefault, 0);
    ASSERT_NE(sample, nullptr) << "the decoder accepts the file's start: " << FSOUND_GetError();
    // Played while it decodes, it gets its channel; a failed decoding may have ended already.
    const int channel = FSOUND_PlaySound(-1, sample);
    if (channel < 0) {
        EXPECT_EQ(c.end, SoundSampleState::Failed);
        EXPECT_EQ(FSOUND_GetError(), SoundErrorFileBad);
    }

    SoundSampleState state = soundSampleState(sample);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (state == SoundSampleState::Decoding && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state = soundSampleState(sample);
    }
    ASSERT_EQ(state, c.end);
    if (c.end == SoundSampleState::Failed) {
        EXPECT_EQ(FSOUND_GetError(), SoundErrorFileBad);
        EXPECT_FALSE(soundChannelPlaying(0));
        EXPECT_EQ(FSOUND_PlaySound(-1, sample), -1);
        EXPECT_EQ(FSOUND_GetError(), SoundErrorFileBad);
    } else {
        EXPECT_EQ(FSOUND_GetError(), SoundErrorNone);
        EXPECT_TRUE(soundChannelPlaying(channel)) << "started on its channel when the decoding ended";
    }
    EXPECT_EQ(soundSampleState(sample), c.end) << "the end is final";
}
INSTANTIATE_TEST_SUITE_P(Table, SoundLayerDecodingTest, ::testing::ValuesIn(decodingCases),
                         [](const ::testing::TestParamInfo<DecodingCase>& p) { return std::string(p.param.name); });

// A file of plain samples is decoded in the load: ready at once, and playing.
TEST_F(SoundLayerTest, PlainSamplesAreReadyAtOnce) {
    std::string file = writeTone("fsound_state_wave");
    ASSERT_TRUE(FSOUND_Init(mixRate, channels, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, file.c_str(), soundModeDefault, 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(soundSampleState(sample), SoundSampleState::Ready);
    const int channel = FSOUND_PlaySound(-1, sample);
    EXPECT_TRUE(soundChannelPlaying(channel));
}

// ---- The music player is a program-wide object of another file: the exit handlers close the layer
// through it, when the objects of the layer's own files may already have been destroyed.

namespace {

// Made before the layer's objects (this file comes first on the link line), so destroyed after
// them, as the music player may be.
struct CloserAtExit {
    bool armed = false;
    ~CloserAtExit() {
        if (!armed)
            return;
        FSOUND_StopSound(0);
        FSOUND_Close();
        std::fputs("closed at exit\n", stderr);
    }
} closerAtExit;

}  // namespace

TEST_F(SoundLayerTest, ClosesFromTheExitHandlersAfterTheLayersOwnObjects) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string plain = writeTone("fsound_exit_plain", 2.0);
    const std::string compressed = writeMp3("fsound_exit_mp3", 3.0);
    EXPECT_EXIT(
        {
            if (!FSOUND_Init(mixRate, channels, 2))
                std::exit(3);
            for (int slot = 0; slot < 8; ++slot) {
                FSOUND_SAMPLE* sample =
                    FSOUND_Sample_Load(slot, (slot % 2 ? compressed : plain).c_str(), soundModeDefault, 0);
                if (!sample || FSOUND_PlaySound(soundAnyFree, sample) < 0)
                    std::exit(4);
            }
            closerAtExit.armed = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "closed at exit");
}
