// tools/writers/wav_writer.h -- writes 16-bit PCM WAV files (the sound tests' fixtures).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// The whole file: the WAV header (platform/wav_header.h) and `interleaved` as little-endian samples. `channels` 1..8, `sampleRate` 1..384000 Hz, and a
// sample count that is a whole number of frames; anything else ends the tool (failTool).
std::string encodeWav(const std::vector<int16_t>& interleaved, int channels, int sampleRate);

}  // namespace pack
