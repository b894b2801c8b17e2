// platform/fsound_sdl.cpp -- our sound layer over SDL2 and SDL2_mixer.
#include "platform/fsound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// While `decoder` runs, `chunk` is null and `decoding` true; the decoder sets both (under the
// layer's lock) when it ends, and starts the sample on the channels it was asked to play on.
struct FSOUND_SAMPLE {
    Mix_Chunk* chunk = nullptr;  // the decoded file, in the device's format; null while decoding
    unsigned int mode = soundModeDefault;
    bool decoding = false;             // guarded by the layer's lock
    std::vector<int> pendingChannels;  // guarded by the layer's lock: play there once decoded
    std::thread decoder;               // joined by the main thread only
};

namespace {

constexpr int minMixRate = 8000;
constexpr int maxMixRate = 192000;
constexpr int maxChannels = 256;
constexpr int sampleSlots = 256;
// 2048 frames, about 46 ms at 44.1 kHz: plenty of margin against a busy machine for music that
// never has to start on a precise frame.
constexpr int deviceBufferFrames = 2048;

struct LayerState {
    bool open = false;
    int channelCount = 0;
    int deviceRate = 0;      // Hz, as the device was opened
    int deviceChannels = 0;  // 1 or 2
    int bytesPerValue = 0;   // of one channel's value in one frame
    std::array<FSOUND_SAMPLE*, sampleSlots> slots = {};
    int error = SoundErrorNone;
    // Between the main thread and the decoders: every sample's decoding and pendingChannels. A
    // decoder holds it while it starts its sample, so a channel is never both reserved and playing.
    std::mutex lock;
};

LayerState layer;

int loopsFor(const FSOUND_SAMPLE* sample) { return (sample->mode & soundModePlayOnce) ? 0 : -1; }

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

// The decoder thread's whole work. It touches nothing of the layer but its own sample, and that
// under the lock.
void decodeInBackground(FSOUND_SAMPLE* sample, std::string name) {
    Mix_Chunk* chunk = decodeWhole(name.c_str());
    std::lock_guard<std::mutex> hold(layer.lock);
    sample->chunk = chunk;
    sample->decoding = false;
    if (chunk) {
        for (int channel : sample->pendingChannels)
            Mix_PlayChannel(channel, chunk, loopsFor(sample));
    }
    sample->pendingChannels.clear();
}

// Main thread: waits for the sample's decoder, if it still runs; afterwards its chunk is final.
void finishDecoding(FSOUND_SAMPLE* sample) {
    if (sample->decoder.joinable())
        sample->decoder.join();
}

// With the lock held: true when a decoding sample waits to start on `channel`.
bool channelReserved(int channel) {
    for (const FSOUND_SAMPLE* held : layer.slots) {
        if (held && std::find(held->pendingChannels.begin(), held->pendingChannels.end(), channel) !=
                        held->pendingChannels.end())
            return true;
    }
    return false;
}

// With the lock held: no sample starts on `channel` when its decoding ends.
void cancelPendingPlay(int channel) {
    for (FSOUND_SAMPLE* held : layer.slots) {
        if (held)
            held->pendingChannels.erase(std::remove(held->pendingChannels.begin(), held->pendingChannels.end(), channel),
                                        held->pendingChannels.end());
    }
}

// With the lock held: the lowest channel that neither plays nor waits for a decoding sample, or -1.
int lowestFreeChannel() {
    for (int channel = 0; channel < layer.channelCount; ++channel) {
        if (Mix_Playing(channel) == 0 && !channelReserved(channel))
            return channel;
    }
    return -1;
}

// Records the error of the current call; false, for the calls that answer with a bool.
bool fail(int code) {
    layer.error = code;
    return false;
}

void releaseSlot(int slot) {
    FSOUND_SAMPLE* sample = layer.slots[slot];
    if (!sample)
        return;
    {
        std::lock_guard<std::mutex> hold(layer.lock);
        sample->pendingChannels.clear();
    }
    finishDecoding(sample);
    if (sample->chunk)
        Mix_FreeChunk(sample->chunk);  // halts every channel that plays it first
    delete sample;
    layer.slots[slot] = nullptr;
}

bool isOurs(const FSOUND_SAMPLE* sample) {
    for (const FSOUND_SAMPLE* held : layer.slots) {
        if (held && held == sample)
            return true;
    }
    return false;
}

}  // namespace

namespace {

// The formats that hold plain samples: decoding them is a copy, quick enough to do in the call.
bool holdsPlainSamples(const unsigned char* head, size_t size) {
    return size >= 4 && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "FORM", 4) == 0 ||
                         std::memcmp(head, "Crea", 4) == 0);
}

// SoundErrorNone if the file can be read and looks like sound, else the code to report.
// `compressed` tells whether it is a format that takes a decoder's time.
int checkFile(const char* name, bool& compressed) {
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return (errno == ENOENT || errno == ENOTDIR) ? SoundErrorFileNotFound : SoundErrorFileBad;
    unsigned char head[32] = {};
    size_t size = std::fread(head, 1, sizeof head, file);
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed)
        return SoundErrorFileBad;
    compressed = !holdsPlainSamples(head, size);
    return soundFileFormatKnown(head, size) ? SoundErrorNone : SoundErrorFileFormat;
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

float FSOUND_GetVersion() { return soundLayerVersion; }

bool FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int /*flags*/) {
    layer.error = SoundErrorNone;
    if (layer.open)
        return fail(SoundErrorBusy);
    if (mixrate < minMixRate || mixrate > maxMixRate || maxsoftwarechannels < 1 ||
        maxsoftwarechannels > maxChannels)
        return fail(SoundErrorInvalidParam);

    // The window belongs to GLUT: the sound layer must not take over SIGINT or SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quietAlsaDiagnostics();
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        return fail(SoundErrorInit);
    // No allowed changes: SDL converts to exactly this format if the device wants another one.
    if (Mix_OpenAudioDevice(mixrate, AUDIO_S16SYS, 2, deviceBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(SoundErrorInit);
    }
    layer.channelCount = Mix_AllocateChannels(maxsoftwarechannels);
    Uint16 format = AUDIO_S16SYS;
    if (Mix_QuerySpec(&layer.deviceRate, &format, &layer.deviceChannels) == 0) {
        layer.deviceRate = mixrate;
        layer.deviceChannels = 2;
    }
    layer.bytesPerValue = SDL_AUDIO_BITSIZE(format) / 8;
    layer.open = true;
    return true;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int length) {
    layer.error = SoundErrorNone;
    if (!layer.open) {
        fail(SoundErrorUninitialized);
        return nullptr;
    }
    if (!name || length != 0 || index < soundAnyFree || index >= sampleSlots ||
        (mode & ~soundModePlayOnce) != 0) {
        fail(SoundErrorInvalidParam);
        return nullptr;
    }
    int slot = index;
    if (slot == soundAnyFree) {
        for (slot = 0; slot < sampleSlots && layer.slots[slot]; ++slot) {
        }
        if (slot == sampleSlots) {
            fail(SoundErrorMemory);  // the sample table is full
            return nullptr;
        }
    }
    bool compressed = false;
    if (int problem = checkFile(name, compressed); problem != SoundErrorNone) {
        fail(problem);
        return nullptr;
    }
    // Made before the slot's old sample goes, so that a stale handle never equals the new one.
    auto* sample = new FSOUND_SAMPLE;
    sample->mode = mode;
    if (compressed) {
        // The decoder that will decode it all must accept the file's start here, so that a file it
        // cannot read fails this call as before; only the long part, the decoding, goes behind.
        Mix_Music* opened = Mix_LoadMUS(name);
        if (!opened) {
            delete sample;
            fail(SoundErrorFileBad);
            return nullptr;
        }
        Mix_FreeMusic(opened);
        sample->decoding = true;
        // std::thread reports a failed start only by throwing; the file is then decoded here.
        try {
            sample->decoder = std::thread(decodeInBackground, sample, std::string(name));
        } catch (const std::system_error&) {
            sample->decoding = false;
            compressed = false;
        }
    }
    if (!compressed) {
        sample->chunk = decodeWhole(name);
        if (!sample->chunk) {
            bool outOfMemory = std::strstr(SDL_GetError(), "Out of memory") != nullptr;
            delete sample;
            fail(outOfMemory ? SoundErrorMemory : SoundErrorFileBad);
            return nullptr;
        }
    }
    releaseSlot(slot);
    layer.slots[slot] = sample;
    return sample;
}

unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample)) {
        fail(SoundErrorInvalidParam);
        return 0;
    }
    finishDecoding(sample);
    if (!sample->chunk) {
        fail(SoundErrorFileBad);  // its decoding failed after the load had accepted the file
        return 0;
    }
    const int frameBytes = layer.deviceChannels * layer.bytesPerValue;
    return frameBytes > 0 ? sample->chunk->alen / static_cast<unsigned int>(frameBytes) : 0;
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* deffreq, int* defvol, int* defpan, int* defpri) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample))
        return fail(SoundErrorInvalidParam);
    if (deffreq)
        *deffreq = layer.deviceRate;
    if (defvol)
        *defvol = 255;
    if (defpan)
        *defpan = 128;
    if (defpri)
        *defpri = 255;
    return true;
}

unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample)) {
        fail(SoundErrorInvalidParam);
        return 0;
    }
    unsigned int mode = sample->mode | (layer.deviceChannels == 1 ? soundModeMono : soundModeStereo);
    if (layer.bytesPerValue == 2)
        mode |= soundModeBits16;
    return mode;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
    layer.error = SoundErrorNone;
    if (!layer.open) {
        fail(SoundErrorUninitialized);
        return -1;
    }
    if (!sample || !isOurs(sample) || channel < soundAnyFree || channel >= layer.channelCount) {
        fail(SoundErrorInvalidParam);
        return -1;
    }
    std::lock_guard<std::mutex> hold(layer.lock);
    if (!sample->decoding && !sample->chunk) {
        fail(SoundErrorFileBad);  // its decoding failed after the load had accepted the file
        return -1;
    }
    if (channel == soundAnyFree) {
        channel = lowestFreeChannel();
        if (channel < 0) {
            fail(SoundErrorChannelAlloc);
            return -1;
        }
    } else {
        cancelPendingPlay(channel);
        Mix_HaltChannel(channel);
    }
    if (sample->decoding) {
        // The channel is ours from now on; the decoder starts the sample there when it is done.
        sample->pendingChannels.push_back(channel);
        return channel;
    }
    if (Mix_PlayChannel(channel, sample->chunk, loopsFor(sample)) < 0) {
        fail(SoundErrorPlay);
        return -1;
    }
    return channel;
}

SoundSampleState soundSampleState(FSOUND_SAMPLE* sample) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample)) {
        fail(SoundErrorInvalidParam);
        return SoundSampleState::NoSample;
    }
    std::lock_guard<std::mutex> hold(layer.lock);
    if (sample->decoding)
        return SoundSampleState::Decoding;
    if (!sample->chunk) {
        fail(SoundErrorFileBad);  // its decoding failed after the load had accepted the file
        return SoundSampleState::Failed;
    }
    return SoundSampleState::Ready;
}

bool soundChannelPlaying(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    std::lock_guard<std::mutex> hold(layer.lock);
    return Mix_Playing(channel) != 0;
}

bool FSOUND_StopSound(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    std::lock_guard<std::mutex> hold(layer.lock);
    cancelPendingPlay(channel);
    Mix_HaltChannel(channel);
    return true;
}

void FSOUND_Close() {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return;
    {
        std::lock_guard<std::mutex> hold(layer.lock);
        for (FSOUND_SAMPLE* held : layer.slots) {
            if (held)
                held->pendingChannels.clear();
        }
    }
    Mix_HaltChannel(-1);
    for (int slot = 0; slot < sampleSlots; ++slot)
        releaseSlot(slot);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    layer.open = false;
    layer.channelCount = 0;
    layer.deviceRate = layer.deviceChannels = layer.bytesPerValue = 0;
}

int FSOUND_GetError() { return layer.error; }
