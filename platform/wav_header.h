// platform/wav_header.h -- the 44-byte header of a 16-bit PCM WAV file, the one form the show's
// sound layer plays without a decoder (fsound.h) and the recorder and the asset tool write.
//
// Header only, with no library behind it, so that the asset tool's plain file writers use it too.
// Pure code, any thread.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t wavHeaderBytes = 44;
// The most sample bytes a WAV file can count: its RIFF length (header after the first 8 bytes,
// plus the samples) is a 32-bit number.
constexpr uint64_t maxWavDataBytes = 0xFFFFFFFFull - (wavHeaderBytes - 8);

// The RIFF/WAVE header with one "fmt " chunk (PCM, 16 bits a sample) and the head of one "data"
// chunk of `dataBytes` bytes, which follow it as little-endian samples, channels interleaved.
// `channels` 1..8, `sampleRate` 1..384000 Hz and dataBytes <= maxWavDataBytes are the caller's to check.
inline std::string wavHeader(int channels, int sampleRate, uint32_t dataBytes) {
    std::string out;
    out.reserve(wavHeaderBytes);
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const uint32_t blockAlign = 2 * static_cast<uint32_t>(channels);  // bytes of one frame
    out += "RIFF";
    put(wavHeaderBytes - 8 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);  // the PCM format chunk's size
    put(1, 2);   // PCM
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(sampleRate), 4);
    put(static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    put(blockAlign, 2);
    put(16, 2);  // bits per sample
    out += "data";
    put(dataBytes, 4);
    return out;
}

}  // namespace platform
