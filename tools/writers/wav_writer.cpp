// tools/writers/wav_writer.cpp -- writes 16-bit PCM WAV files (the sound tests' fixtures).
#include "tools/writers/wav_writer.h"

#include "platform/wav_header.h"
#include "tools/writers/byte_sink.h"
#include "tools/writers/tool_error.h"

namespace pack {

// Checks the sound's format, then returns the header followed by the samples in one string; the
// channel check must stay first, as the frame check divides by the channel count.
std::string encodeWav(const std::vector<int16_t>& interleaved, int channels, int sampleRate) {
    if (channels < 1 || channels > 8)
        failTool("WAV: " + std::to_string(channels) + " channels is outside 1..8");
    if (sampleRate < 1 || sampleRate > 384000)
        failTool("WAV: sample rate " + std::to_string(sampleRate) + " Hz is outside 1..384000");
    // Five samples in 2 channels are refused; an empty sound passes as zero frames.
    if (interleaved.size() % channels != 0)
        failTool("WAV: the sample count is not a whole number of frames");
    if (interleaved.size() * 2 > platform::maxWavDataBytes)
        failTool("WAV: too many samples for one file");

    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::string out = platform::wavHeader(channels, sampleRate, dataBytes);
    out.reserve(platform::wavHeaderBytes + dataBytes);
    // The cast keeps the sample's bit pattern: -2 is written as 0xFFFE.
    for (int16_t sample : interleaved)
        putU16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace pack
