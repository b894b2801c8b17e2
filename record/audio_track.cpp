// record/audio_track.cpp -- decoding through SDL_mixer, and the WAV file.
#include "record/audio_track.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace record {

namespace {

void put16(FILE* f, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    fwrite(b, 1, 2, f);
}
void put32(FILE* f, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    fwrite(b, 1, 4, f);
}

}  // namespace

bool decodeShowMusic(const char* file, Pcm& pcm, std::string& error) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = "the sound layer is not open, the show plays no music";
        return false;
    }
    if (format != AUDIO_S16SYS) {
        error = "the sound layer's format is not 16-bit samples";
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file);
    if (!chunk) {
        error = std::string("cannot decode ") + file + ": " + Mix_GetError();
        return false;
    }
    pcm.rate = rate;
    pcm.channels = channels;
    pcm.samples.resize(chunk->alen / sizeof(int16_t));
    std::memcpy(pcm.samples.data(), chunk->abuf, pcm.samples.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    return true;
}

bool writeLoopedWav(const std::string& path, const Pcm& pcm, uint64_t frames, std::string& error) {
    const uint64_t dataBytes = frames * pcm.channels * 2;
    if (dataBytes > 0xFFFFFFFFull - 36) {
        error = "the sound track is too long for a WAV file";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    fwrite("RIFF", 1, 4, f);
    put32(f, static_cast<uint32_t>(36 + dataBytes));
    fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, static_cast<uint16_t>(pcm.channels));
    put32(f, static_cast<uint32_t>(pcm.rate));
    put32(f, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
    put16(f, static_cast<uint16_t>(pcm.channels * 2));
    put16(f, 16);
    fwrite("data", 1, 4, f);
    put32(f, static_cast<uint32_t>(dataBytes));
    // Little-endian samples as the machine holds them (Debian's machines are little-endian).
    const uint64_t total = frames * pcm.channels;
    if (pcm.samples.empty()) {
        const std::vector<int16_t> zeros(4096, 0);
        for (uint64_t done = 0; done < total;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(zeros.size(), total - done));
            fwrite(zeros.data(), 2, n, f);
            done += n;
        }
    } else {
        for (uint64_t done = 0; done < total;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(pcm.samples.size(), total - done));
            fwrite(pcm.samples.data(), 2, n, f);
            done += n;
        }
    }
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace record
