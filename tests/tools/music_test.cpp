// tests/tools/music_test.cpp -- sound/rage.mp3: deterministic, MPEG-1 Layer III stereo at 44.1 kHz,
// 60 to 120 seconds, and decoded it is music all through without clipping.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/fsound.h"
#include "tests/audio/audio_test_support.h"
#include "tests/support/test_paths.h"
#include "tools/pack/pack.h"

namespace {

constexpr int rate = 44100;
constexpr double minSeconds = 60.0, maxSeconds = 120.0;

std::string makeMusic() {
    pack::Files files;
    pack::addMusic(files);
    if (files.size() != 1 || files[0].path != "sound/rage.mp3")
        return {};
    return files[0].bytes;
}

struct FrameWalk {
    int frames = 0;
    std::string fault;  // empty: every byte belongs to a well-formed frame
};

// Steps through the file frame by frame, as a decoder finds them: every frame must be MPEG-1
// Layer III at 44.1 kHz, not mono, at one constant bit rate.
FrameWalk walkFrames(const std::string& mp3) {
    static const int kbpsTable[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    FrameWalk walk;
    size_t pos = 0;
    int firstKbps = 0;
    while (pos < mp3.size()) {
        if (pos + 4 > mp3.size())
            return {walk.frames, "a partial header at the end"};
        auto byte = [&](size_t i) { return static_cast<uint8_t>(mp3[pos + i]); };
        std::string where = " at byte " + std::to_string(pos);
        if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
            return {walk.frames, "no frame sync" + where};
        if (((byte(1) >> 3) & 3) != 3 || ((byte(1) >> 1) & 3) != 1)
            return {walk.frames, "not MPEG-1 Layer III" + where};
        if (((byte(2) >> 2) & 3) != 0)
            return {walk.frames, "not 44100 Hz" + where};
        if ((byte(3) >> 6) == 3)
            return {walk.frames, "a mono frame" + where};
        int kbps = kbpsTable[byte(2) >> 4];
        if (kbps == 0)
            return {walk.frames, "a free or invalid bit rate" + where};
        if (firstKbps == 0)
            firstKbps = kbps;
        if (kbps != firstKbps)
            return {walk.frames, "the bit rate changes" + where};
        pos += 144000 * kbps / rate + ((byte(2) >> 1) & 1);
        ++walk.frames;
    }
    if (pos != mp3.size())
        walk.fault = "the last frame runs past the end";
    return walk;
}

TEST(Music, TwoRunsGiveTheSameBytes) {
    std::string first = makeMusic();
    ASSERT_FALSE(first.empty()) << "addMusic must add exactly sound/rage.mp3";
    EXPECT_TRUE(first == makeMusic());
    EXPECT_LT(first.size(), 3u * 1024 * 1024);  // a modest share of the pack's 10 MB
}

TEST(Music, LoadsAndDecodesToStereoMusicOf60To120SecondsWithoutClipping) {
    std::string mp3 = makeMusic();
    ASSERT_FALSE(mp3.empty());
    FrameWalk walk = walkFrames(mp3);
    EXPECT_EQ(walk.fault, "");
    double framedSeconds = walk.frames * 1152.0 / rate;
    EXPECT_GE(framedSeconds, minSeconds);
    EXPECT_LE(framedSeconds, maxSeconds);

    // The show loads it through our sound layer; the analysis decodes the same bytes with SDL2_mixer
    // into the device format the layer opened (44.1 kHz, 16-bit stereo), so nothing is converted.
    std::string file = testsupport::makeScratchDir("music_decode") + "/rage.mp3";
    ASSERT_TRUE(testsupport::writeFile(file, mp3));
    audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(FSOUND_Init(rate, 32, 2));
    EXPECT_NE(FSOUND_Sample_Load(-1, file.c_str(), 0, 0), nullptr) << FSOUND_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    ASSERT_NE(chunk, nullptr) << SDL_GetError();
    std::vector<int16_t> pcm(chunk->alen / 2);
    std::copy_n(reinterpret_cast<const int16_t*>(chunk->abuf), pcm.size(), pcm.begin());
    Mix_FreeChunk(chunk);
    FSOUND_Close();

    size_t frames = pcm.size() / 2;
    double seconds = static_cast<double>(frames) / rate;
    EXPECT_GE(seconds, minSeconds);
    EXPECT_LE(seconds, maxSeconds);

    int peak = 0;
    double sideSum = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        peak = std::max({peak, std::abs(static_cast<int>(pcm[2 * i])), std::abs(static_cast<int>(pcm[2 * i + 1]))});
        sideSum += std::abs(pcm[2 * i] - pcm[2 * i + 1]);
    }
    EXPECT_LT(peak, 32767) << "the decoded music reaches full scale";
    EXPECT_GT(peak, 16384) << "the music is normalised to well above half scale";
    EXPECT_GT(audiotest::rms(pcm.data(), pcm.size()), 0.1 * 32768) << "too quiet for the show";
    EXPECT_GT(sideSum / frames, 0.01 * 32768) << "left and right are (nearly) the same";

    // Music all through: no five-second stretch of the first minute falls below -40 dB.
    size_t window = 5 * rate;
    for (size_t start = 0; start + window <= static_cast<size_t>(minSeconds) * rate; start += window)
        EXPECT_GT(audiotest::rms(pcm.data() + 2 * start, 2 * window), 0.01 * 32768)
            << "silent from " << start / rate << " s";
}

}  // namespace
