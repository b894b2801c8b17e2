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

}  // namespace audiotest
