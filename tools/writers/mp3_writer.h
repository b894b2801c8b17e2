// tools/writers/mp3_writer.h -- encodes 16-bit stereo PCM as a constant-bit-rate MP3 with libmp3lame.
//
// The same samples give the same bytes on every run: no ID3 tag (it could carry a date or the
// encoder's version) and no Xing/LAME header frame, only plain MPEG-1 Layer III frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

constexpr int defaultMp3Kbps = 128;
// LAME's algorithm quality, 0 (best, slowest) to 9 (worst, fastest); 5 is LAME's own default.
constexpr int defaultMp3Quality = 5;

// Empty when the samples can be encoded; otherwise what is wrong (an odd sample count, a sample rate
// MPEG-1 does not have, a bit rate outside 32..320 kbps, a quality outside 0..9).
std::string mp3Problem(const std::vector<int16_t>& interleavedStereo, int sampleRate, int kbps, int quality);

// The whole file: left, right, left, right... at `sampleRate` (32000, 44100 or 48000 Hz), joint
// stereo at `kbps`. Input with a problem, or a failure inside the encoder, ends the tool (failTool).
std::string encodeMp3(const std::vector<int16_t>& interleavedStereo, int sampleRate,
                      int kbps = defaultMp3Kbps, int quality = defaultMp3Quality);

}  // namespace pack
