// tests/audio/audio_test_support.h -- environment, console capture and test tones for the sound tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/stdout_capture.h"
#include "tests/support/test_paths.h"

namespace audiotest {

// Sets an environment variable (nullptr: unsets it) and puts the old value back when it goes.
// SDL reads its driver variables when the audio subsystem starts, so set them before FSOUND_Init.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(variable)) {
            hadValue = true;
            previous = old;
        }
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~ScopedEnv() {
        if (hadValue)
            setenv(name.c_str(), previous.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::string previous;
    bool hadValue = false;
};

// Standard output to a file until finish(), which returns what was written.
using StdoutCapture = testsupport::StdoutToFile;

constexpr int toneRate = 44100;

// A stereo sine of `seconds` at `amplitude` (0..1 of full scale), starting at its crest so that the
// very first frame is not silent; the right channel is the left one inverted.
inline std::vector<int16_t> tone(double amplitude, double seconds, double hz = 441.0) {
    int frames = static_cast<int>(seconds * toneRate);
    std::vector<int16_t> samples(2 * frames);
    for (int i = 0; i < frames; ++i) {
        double value = amplitude * 32767.0 * std::cos(2.0 * 3.14159265358979323846 * hz * i / toneRate);
        samples[2 * i] = static_cast<int16_t>(std::lround(value));
        samples[2 * i + 1] = static_cast<int16_t>(-std::lround(value));
    }
    return samples;
}

inline double rms(const int16_t* samples, size_t count) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return count ? std::sqrt(sum / count) : 0.0;
}

// ---- Files whose start a decoder accepts and whose body it cannot decode.

// The start of a FLAC stream: its mark and a STREAMINFO block, flagged as the last metadata block,
// announcing `frames` frames of 16-bit `channels`-channel sound at `rate` Hz. The audio frames
// that should follow are the caller's to add (or not).
inline std::string flacStreamHeader(int rate, int channels, uint64_t frames) {
    std::string bytes = "fLaC";
    bytes += {'\x80', 0, 0, 34};  // last block, type 0 (STREAMINFO), 34 bytes
    auto put = [&bytes](uint64_t value, int byteCount) {
        for (int i = byteCount - 1; i >= 0; --i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(4096, 2);  // smallest block, in frames
    put(4096, 2);  // largest block
    put(0, 3);     // smallest frame in bytes: not known
    put(0, 3);     // largest frame
    // 20 bits of rate, 3 of channels - 1, 5 of bits per sample - 1, 36 of frames.
    put(static_cast<uint64_t>(rate) << 44 | static_cast<uint64_t>(channels - 1) << 41 | uint64_t{15} << 36 |
            (frames & 0xFFFFFFFFFull),
        8);
    bytes += std::string(16, '\0');  // MD5 of the sound: not known
    return bytes;
}

// `count` bytes of a fixed pseudo-random sequence.
inline std::string noiseBytes(size_t count, uint32_t seed = 12345) {
    std::string bytes;
    bytes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(seed >> 24));
    }
    return bytes;
}

}  // namespace audiotest
