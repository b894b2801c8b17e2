// platform/sound_device_sdl.cpp -- the sound output device over SDL2 and SDL2_mixer (native).
//
// Compressed files (MP3, OGG, FLAC) take long to decode (a few minutes of MP3: about 100 ms), so
// each is decoded on a thread of its own once the decoder has accepted the file's start; files of
// plain samples (WAV, AIFF, VOC) are decoded in the call. A decoder that ends starts its sample on
// the channels it was given meanwhile, from its own thread, so the music starts as soon as it can.
#include "platform/sound_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::sounddevice {

// While `decoder` runs, `chunk` is null and `decoding` true; the decoder sets both (under the
// device's lock) when it ends, and starts the sample on the channels it was asked to play on.
struct Sample {
    Mix_Chunk* chunk = nullptr;  // the decoded file, in the device's format; null while decoding
    int loops = -1;              // Mix_PlayChannel's count: -1 until stopped, 0 for once
    bool decoding = false;             // guarded by the device's lock
    std::vector<int> pendingChannels;  // guarded by the device's lock: play there once decoded
    std::thread decoder;               // joined by the main thread only
};

namespace {

// 2048 frames, about 46 ms at 44.1 kHz: plenty of margin against a busy machine for music that
// never has to start on a precise frame.
constexpr int deviceBufferFrames = 2048;

struct DeviceState {
    Format format;
    std::vector<Sample*> samples;  // every sample made and not released; changed by the main thread only
    // Between the main thread and the decoders: every sample's decoding and pendingChannels. A
    // decoder holds it while it starts its sample, so a channel is never both reserved and playing.
    std::mutex lock;
};

// Made at the first use and never destroyed: the music player is a program-wide object of another
// file that closes the layer from the exit handlers, which may run after this file's own objects
// would have been destroyed.
DeviceState& output() {
    static DeviceState* state = new DeviceState;
    return *state;
}

// Mix_LoadWAV's result with an empty one counted as a failure.
Mix_Chunk* decodeWhole(const char* name) {
    Mix_Chunk* chunk = Mix_LoadWAV(name);
    if (chunk && chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        SDL_SetError("the file decodes to no sound");
        return nullptr;
    }
    return chunk;
}

// The decoder thread's whole work. It touches nothing of the device but its own sample, and that
// under the lock.
void decodeInBackground(Sample* sample, std::string name) {
    Mix_Chunk* chunk = decodeWhole(name.c_str());
    std::lock_guard<std::mutex> hold(output().lock);
    sample->chunk = chunk;
    sample->decoding = false;
    if (chunk) {
        for (int channel : sample->pendingChannels)
            Mix_PlayChannel(channel, chunk, sample->loops);
    }
    sample->pendingChannels.clear();
}

// Main thread: waits for the sample's decoder, if it still runs; afterwards its chunk is final.
void joinDecoder(Sample* sample) {
    if (sample->decoder.joinable())
        sample->decoder.join();
}

// With the lock held: true when a decoding sample waits to start on `channel`.
bool channelReserved(int channel) {
    for (const Sample* held : output().samples) {
        if (std::find(held->pendingChannels.begin(), held->pendingChannels.end(), channel) !=
            held->pendingChannels.end())
            return true;
    }
    return false;
}

// With the lock held: no sample starts on `channel` when its decoding ends.
void cancelPendingPlay(int channel) {
    for (Sample* held : output().samples) {
        std::vector<int>& pending = held->pendingChannels;
        pending.erase(std::remove(pending.begin(), pending.end(), channel), pending.end());
    }
}

// With the lock held: the lowest channel that neither plays nor waits for a decoding sample, or -1.
int lowestFreeChannel() {
    for (int channel = 0; channel < output().format.mixingChannels; ++channel) {
        if (Mix_Playing(channel) == 0 && !channelReserved(channel))
            return channel;
    }
    return -1;
}

// With the lock held: the state of a sample, as the decoder left it.
SoundSampleState stateLocked(const Sample* sample) {
    if (sample->decoding)
        return SoundSampleState::Decoding;
    return sample->chunk ? SoundSampleState::Ready : SoundSampleState::Failed;
}

// The formats that hold plain samples: decoding them is a copy, quick enough to do in the call.
bool holdsPlainSamples(const unsigned char* head, size_t size) {
    return size >= 4 && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "FORM", 4) == 0 ||
                         std::memcmp(head, "Crea", 4) == 0);
}

// ALSA prints its own diagnostics on standard error (nine lines when there is no sound card)
// before SDL's open fails; our failure code says what went wrong, once. SDL loads ALSA itself, so
// its handler is set on the same library: it is loaded here first and kept, so the handler stays.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsaDiagnostics() {
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;  // no ALSA on this machine: nothing to quiet
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(ignoreAlsaMessage);
}

}  // namespace

bool open(int rate, int channels, Format& format) {
    // The window belongs to GLUT: the sound layer must not take over SIGINT or SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quietAlsaDiagnostics();
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        return false;
    // No allowed changes: SDL converts to exactly this format if the device wants another one.
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, deviceBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Format opened;
    opened.mixingChannels = Mix_AllocateChannels(channels);
    Uint16 sampleFormat = AUDIO_S16SYS;
    if (Mix_QuerySpec(&opened.rate, &sampleFormat, &opened.outputChannels) == 0) {
        opened.rate = rate;
        opened.outputChannels = 2;
    }
    opened.bytesPerValue = SDL_AUDIO_BITSIZE(sampleFormat) / 8;
    output().format = opened;
    format = opened;
    return true;
}

void close() {
    {
        std::lock_guard<std::mutex> hold(output().lock);
        for (Sample* held : output().samples)
            held->pendingChannels.clear();
    }
    Mix_HaltChannel(-1);
    while (!output().samples.empty())
        release(output().samples.back());
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output().format = Format{};
}

int load(const char* name, const unsigned char* head, size_t headSize, bool loop, Sample*& sample) {
    auto* made = new Sample;
    made->loops = loop ? -1 : 0;
    bool compressed = !holdsPlainSamples(head, headSize);
    if (compressed) {
        // The decoder that will decode it all must accept the file's start here, so that a file it
        // cannot read fails this call as before; only the long part, the decoding, goes behind.
        Mix_Music* opened = Mix_LoadMUS(name);
        if (!opened) {
            delete made;
            return SoundErrorFileBad;
        }
        Mix_FreeMusic(opened);
        made->decoding = true;
        // std::thread reports a failed start only by throwing; the file is then decoded here.
        try {
            made->decoder = std::thread(decodeInBackground, made, std::string(name));
        } catch (const std::system_error&) {
            made->decoding = false;
            compressed = false;
        }
    }
    if (!compressed) {
        made->chunk = decodeWhole(name);
        if (!made->chunk) {
            bool outOfMemory = std::strstr(SDL_GetError(), "Out of memory") != nullptr;
            delete made;
            return outOfMemory ? SoundErrorMemory : SoundErrorFileBad;
        }
    }
    {
        std::lock_guard<std::mutex> hold(output().lock);
        output().samples.push_back(made);
    }
    sample = made;
    return SoundErrorNone;
}

void release(Sample* sample) {
    {
        std::lock_guard<std::mutex> hold(output().lock);
        sample->pendingChannels.clear();
        std::vector<Sample*>& samples = output().samples;
        samples.erase(std::remove(samples.begin(), samples.end(), sample), samples.end());
    }
    joinDecoder(sample);
    if (sample->chunk)
        Mix_FreeChunk(sample->chunk);  // halts every channel that plays it first
    delete sample;
}

SoundSampleState state(Sample* sample) {
    std::lock_guard<std::mutex> hold(output().lock);
    return stateLocked(sample);
}

SoundSampleState finishDecoding(Sample* sample) {
    joinDecoder(sample);
    return state(sample);
}

unsigned int frames(Sample* sample) {
    std::lock_guard<std::mutex> hold(output().lock);
    const int frameBytes = output().format.outputChannels * output().format.bytesPerValue;
    if (!sample->chunk || frameBytes <= 0)
        return 0;
    return sample->chunk->alen / static_cast<unsigned int>(frameBytes);
}

int play(Sample* sample, int channel, int& played) {
    std::lock_guard<std::mutex> hold(output().lock);
    if (stateLocked(sample) == SoundSampleState::Failed)
        return SoundErrorFileBad;  // its decoding failed after the load had accepted the file
    if (channel == soundAnyFree) {
        channel = lowestFreeChannel();
        if (channel < 0)
            return SoundErrorChannelAlloc;
    } else {
        cancelPendingPlay(channel);
        Mix_HaltChannel(channel);
    }
    if (sample->decoding) {
        // The channel is ours from now on; the decoder starts the sample there when it is done.
        sample->pendingChannels.push_back(channel);
        played = channel;
        return SoundErrorNone;
    }
    if (Mix_PlayChannel(channel, sample->chunk, sample->loops) < 0)
        return SoundErrorPlay;
    played = channel;
    return SoundErrorNone;
}

bool playing(int channel) {
    std::lock_guard<std::mutex> hold(output().lock);
    return Mix_Playing(channel) != 0;
}

void stop(int channel) {
    std::lock_guard<std::mutex> hold(output().lock);
    cancelPendingPlay(channel);
    Mix_HaltChannel(channel);
}

}  // namespace platform::sounddevice
