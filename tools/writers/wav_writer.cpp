// tools/writers/wav_writer.cpp -- writes 16-bit PCM WAV files (the sound tests' fixtures).
#include "tools/writers/wav_writer.h"

#include "tools/writers/byte_sink.h"
#include "tools/writers/tool_error.h"

namespace pack {

namespace {

constexpr uint32_t headerBytes = 44;
constexpr uint32_t maxDataBytes = 0xFFFFFFFFu - headerBytes;

}  // namespace

std::string encodeWav(const std::vector<int16_t>& interleaved, int channels, int sampleRate) {
    if (channels < 1 || channels > 8)
        failTool("WAV: " + std::to_string(channels) + " channels is outside 1..8");
    if (sampleRate < 1 || sampleRate > 384000)
        failTool("WAV: sample rate " + std::to_string(sampleRate) + " Hz is outside 1..384000");
    if (interleaved.size() % channels != 0)
        failTool("WAV: the sample count is not a whole number of frames");
    if (interleaved.size() * 2 > maxDataBytes)
        failTool("WAV: too many samples for one file");

    uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    uint16_t blockAlign = static_cast<uint16_t>(2 * channels);
    std::string out;
    out.reserve(headerBytes + dataBytes);
    out += "RIFF";
    putU32(out, headerBytes - 8 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);  // the PCM format chunk's size
    putU16(out, 1);   // PCM
    putU16(out, static_cast<uint16_t>(channels));
    putU32(out, static_cast<uint32_t>(sampleRate));
    putU32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, 16);  // bits per sample
    out += "data";
    putU32(out, dataBytes);
    for (int16_t sample : interleaved)
        putU16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace pack
