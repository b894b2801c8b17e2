// record/audio_track.h -- the show's music as a sound track under the video.
//
// The music is decoded by the same decoder the show's sound layer uses (SDL_mixer's Mix_LoadWAV,
// into the format the layer opened the device with) and laid from the show's start on, looping as
// the show loops it. No GL; main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace record {

struct Pcm {
    int rate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;  // interleaved; empty: silence
};

// Decodes `file` through the mixer the show opened; false with `error` when the mixer is not open
// (the show then plays no music) or the file does not decode.
bool decodeShowMusic(const char* file, Pcm& pcm, std::string& error);

// Writes a 16-bit PCM WAV file of exactly `frames` sample frames: `pcm` from its start, repeated
// without a gap, or silence when `pcm` is empty.
bool writeLoopedWav(const std::string& path, const Pcm& pcm, uint64_t frames, std::string& error);

}  // namespace record
