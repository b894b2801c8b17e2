// record/audio_track.cpp -- decoding through SDL_mixer, and the WAV file.
#include "record/audio_track.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/wav_header.h"

namespace record {

// Gets the music as 16-bit samples and writes it, looped or as silence, to a WAV file.
// decodeShowMusic copies what the mixer decoded into a Pcm along with the device's rate and
// channel count, and writeLoopedWav takes its header values from that Pcm. Both return false with
// a reason in `error`.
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
    // Computed in 64 bits so that the limit is checked before the size is narrowed to 32 bits for
    // the header.
    const uint64_t dataBytes = frames * pcm.channels * 2;
    if (dataBytes > platform::maxWavDataBytes) {
        error = "the sound track is too long for a WAV file";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string header = platform::wavHeader(pcm.channels, pcm.rate, static_cast<uint32_t>(dataBytes));
    fwrite(header.data(), 1, header.size(), f);
    // Little-endian samples as the machine holds them (Debian's machines are little-endian).
    const uint64_t total = frames * pcm.channels;
    // Silence needs its own loop: with no samples the loop below would write nothing and never
    // advance.
    if (pcm.samples.empty()) {
        const std::vector<int16_t> zeros(4096, 0);
        for (uint64_t done = 0; done < total;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(zeros.size(), total - done));
            fwrite(zeros.data(), 2, n, f);
            done += n;
        }
    } else {
        for (uint64_t done = 0; done < total;) {
            // The last pass is cut short: 10 values from a 4-value track go out as 4, 4 and 2.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(pcm.samples.size(), total - done));
            fwrite(pcm.samples.data(), 2, n, f);
            done += n;
        }
    }
    // The error flag must be read before fclose ends the stream; fclose can still fail while
    // flushing, so both results count.
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace record
