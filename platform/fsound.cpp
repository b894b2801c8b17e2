// platform/fsound.cpp -- our sound layer: the FSOUND calls' slots, handles, checks and error state,
// over the output device the build picks (platform/sound_device.h).
#include "platform/fsound.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/sound_device.h"

namespace device = platform::sounddevice;

// A handle the player holds: the device's sample and the mode it was loaded with.
struct FSOUND_SAMPLE {
    device::Sample* decoded = nullptr;
    unsigned int mode = soundModeDefault;
};

namespace {

constexpr int minMixRate = 8000;
constexpr int maxMixRate = 192000;
constexpr int maxChannels = 256;
constexpr int sampleSlots = 256;

// The first bytes of a file, enough for soundFileFormatKnown.
constexpr size_t fileHeadBytes = 32;

struct LayerState {
    bool open = false;
    int channelCount = 0;
    device::Format format;  // as the device was opened
    std::array<FSOUND_SAMPLE*, sampleSlots> slots = {};
    int error = SoundErrorNone;
};

LayerState layer;

// Records the error of the current call; false, for the calls that answer with a bool.
bool fail(int code) {
    layer.error = code;
    return false;
}

bool isOurs(const FSOUND_SAMPLE* sample) {
    for (const FSOUND_SAMPLE* held : layer.slots) {
        if (held && held == sample)
            return true;
    }
    return false;
}

void releaseSlot(int slot) {
    FSOUND_SAMPLE* sample = layer.slots[slot];
    if (!sample)
        return;
    device::release(sample->decoded);
    delete sample;
    layer.slots[slot] = nullptr;
}

// SoundErrorNone if the file can be read and its first bytes (`head`, `size` of them) look like
// sound, else the code to report.
int checkFile(const char* name, unsigned char (&head)[fileHeadBytes], size_t& size) {
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return (errno == ENOENT || errno == ENOTDIR) ? SoundErrorFileNotFound : SoundErrorFileBad;
    size = std::fread(head, 1, sizeof head, file);
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed)
        return SoundErrorFileBad;
    return soundFileFormatKnown(head, size) ? SoundErrorNone : SoundErrorFileFormat;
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
    if (!device::open(mixrate, maxsoftwarechannels, layer.format))
        return fail(SoundErrorInit);
    layer.channelCount = layer.format.mixingChannels;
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
    unsigned char head[fileHeadBytes] = {};
    size_t headSize = 0;
    if (int problem = checkFile(name, head, headSize); problem != SoundErrorNone) {
        fail(problem);
        return nullptr;
    }
    device::Sample* decoded = nullptr;
    if (int problem = device::load(name, head, headSize, (mode & soundModePlayOnce) == 0, decoded);
        problem != SoundErrorNone) {
        fail(problem);
        return nullptr;
    }
    // Made before the slot's old sample goes, so that a stale handle never equals the new one.
    auto* sample = new FSOUND_SAMPLE{decoded, mode};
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
    if (device::finishDecoding(sample->decoded) == SoundSampleState::Failed) {
        fail(SoundErrorFileBad);  // its decoding failed after the load had accepted the file
        return 0;
    }
    return device::frames(sample->decoded);
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* deffreq, int* defvol, int* defpan, int* defpri) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample))
        return fail(SoundErrorInvalidParam);
    if (deffreq)
        *deffreq = layer.format.rate;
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
    unsigned int mode = sample->mode | (layer.format.outputChannels == 1 ? soundModeMono : soundModeStereo);
    if (layer.format.bytesPerValue == 2)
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
    int played = -1;
    if (int problem = device::play(sample->decoded, channel, played); problem != SoundErrorNone) {
        fail(problem);
        return -1;
    }
    return played;
}

SoundSampleState soundSampleState(FSOUND_SAMPLE* sample) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample)) {
        fail(SoundErrorInvalidParam);
        return SoundSampleState::NoSample;
    }
    const SoundSampleState state = device::state(sample->decoded);
    if (state == SoundSampleState::Failed)
        fail(SoundErrorFileBad);  // its decoding failed after the load had accepted the file
    return state;
}

bool soundChannelPlaying(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    return device::playing(channel);
}

bool FSOUND_StopSound(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    device::stop(channel);
    return true;
}

void FSOUND_Close() {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return;
    // The device releases its samples itself, after stopping every channel at once.
    device::close();
    for (FSOUND_SAMPLE*& held : layer.slots) {
        delete held;
        held = nullptr;
    }
    layer.open = false;
    layer.channelCount = 0;
    layer.format = device::Format{};
}

int FSOUND_GetError() { return layer.error; }
