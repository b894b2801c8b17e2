// platform/fsound.cpp -- our sound layer over SDL2 and SDL2_mixer.
#include "platform/fsound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <dlfcn.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

struct FSOUND_SAMPLE {
    Mix_Chunk* chunk = nullptr;  // the decoded file, in the device's format
    unsigned int mode = soundModeDefault;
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
};

LayerState layer;

// Records the error of the current call; false, for the calls that answer with a bool.
bool fail(int code) {
    layer.error = code;
    return false;
}

void releaseSlot(int slot) {
    FSOUND_SAMPLE* sample = layer.slots[slot];
    if (!sample)
        return;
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

// The formats the decoders behind Mix_LoadWAV understand, told by their first bytes, so that a file
// of some other kind is reported as an unknown format rather than as a broken sound file.
bool soundFileFormatKnown(const unsigned char* head, size_t size) {
    auto startsWith = [&](const char* magic, size_t at = 0) {
        size_t length = std::strlen(magic);
        return size >= at + length && std::memcmp(head + at, magic, length) == 0;
    };
    if (startsWith("RIFF") && startsWith("WAVE", 8))
        return true;
    if (startsWith("FORM") || startsWith("OggS") || startsWith("fLaC") || startsWith("ID3") ||
        startsWith("Creative Voice File"))
        return true;
    // An MPEG audio frame header: 11 sync bits, then a layer other than the reserved 00.
    return size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0;
}

namespace {

// SoundErrorNone if the file can be read and looks like sound, else the code to report.
int checkFile(const char* name) {
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return (errno == ENOENT || errno == ENOTDIR) ? SoundErrorFileNotFound : SoundErrorFileBad;
    unsigned char head[32] = {};
    size_t size = std::fread(head, 1, sizeof head, file);
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed)
        return SoundErrorFileBad;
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
    if (int problem = checkFile(name); problem != SoundErrorNone) {
        fail(problem);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(name);
    if (!chunk) {
        bool outOfMemory = std::strstr(SDL_GetError(), "Out of memory") != nullptr;
        fail(outOfMemory ? SoundErrorMemory : SoundErrorFileBad);
        return nullptr;
    }
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        fail(SoundErrorFileBad);
        return nullptr;
    }
    // Made before the slot's old sample goes, so that a stale handle never equals the new one.
    auto* sample = new FSOUND_SAMPLE{chunk, mode};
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
    int loops = (sample->mode & soundModePlayOnce) ? 0 : -1;
    if (channel != soundAnyFree)
        Mix_HaltChannel(channel);
    int playing = Mix_PlayChannel(channel, sample->chunk, loops);
    if (playing < 0) {
        bool allBusy = channel == soundAnyFree && Mix_Playing(-1) >= layer.channelCount;
        fail(allBusy ? SoundErrorChannelAlloc : SoundErrorPlay);
        return -1;
    }
    return playing;
}

bool FSOUND_StopSound(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    Mix_HaltChannel(channel);
    return true;
}

void FSOUND_Close() {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return;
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
