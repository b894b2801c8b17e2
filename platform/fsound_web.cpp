// platform/fsound_web.cpp -- our sound layer on a web page: the FSOUND calls over the page's Web Audio.
//
// The same interface as platform/fsound.cpp. The browser decodes a file (whatever its
// decodeAudioData takes: MP3, Ogg, WAV, FLAC) behind the page's back, so a load returns at once and
// its sample plays when the decoding ends, as the native layer's compressed files do; a decoding
// that fails leaves the sample Failed. The page's audio context starts suspended: browsers play
// sound only after a gesture of the user, and the page resumes it on the first one (the answer to
// the full-screen question). Main thread.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/fsound.h"

// Keeps the samples and the error code on the C++ side and leaves decoding, buffers and channels
// to JavaScript functions, with an integer id joining the two. A load reads the file, hands its
// bytes to the page and stores the new sample in a slot. Playing passes the id and a channel
// number, and the page starts the sound at once or notes on the channel that it waits for that id.
// Calls that take a sample first look for its pointer in the slots, and nothing but the version
// call works before FSOUND_Init has opened the page's context.
struct FSOUND_SAMPLE {
    int id = 0;  // the page's handle of the decoded buffer
    unsigned int mode = soundModeDefault;
};

// The page's side, in Module.teaserSound: the context, the samples by id, the channels by number.
// A channel holds the source that plays on it, or the id of a sample it waits for.
// clang-format off
EM_JS(int, teaser_sound_open, (int rate, int channels), {
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context)
        return 0;
    try {
        // The new array's entries are undefined, which counts as free just as the null left by a
        // stop does.
        var sound = {context : new Context({sampleRate : rate}), samples : {}, channels : new Array(channels)};
        Module.teaserSound = sound;
        if (Module.onSoundOpened)
            Module.onSoundOpened(sound);
        return 1;
    } catch (e) {
        return 0;
    }
});
// Dropping the whole object also drops the samples table, so no sample has to be forgotten one by
// one. State queries after this answer 2 and lengths 0.
EM_JS(void, teaser_sound_close, (), {
    var sound = Module.teaserSound;
    if (!sound)
        return;
    for (var c = 0; c < sound.channels.length; ++c)
        if (sound.channels[c] && sound.channels[c].source)
            sound.channels[c].source.stop();
    sound.context.close();
    Module.teaserSound = null;
});
// The bytes are sliced out of the program's memory because the caller's vector is gone before the
// decoding ends, and because decodeAudioData detaches the buffer it is given. State runs from 0
// (decoding) to 1 (ready) or 2 (failed). The promise's callbacks run only after this function has
// returned, so sample.start is set by the time the state can be 1.
EM_JS(void, teaser_sound_decode, (int id, const void* bytes, int size), {
    var sound = Module.teaserSound;
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    var sample = {state : 0, buffer : null, loop : true};
    sound.samples[id] = sample;
    function start(channel) {
        // A Web Audio source node can be started only once, so each play makes a new one over the
        // shared decoded buffer.
        var source = sound.context.createBufferSource();
        source.buffer = sample.buffer;
        source.loop = sample.loop;
        source.connect(sound.context.destination);
        source.start(0);
        // Sample ids begin at 1, so waiting 0 matches no sample.
        sound.channels[channel] = {source : source, waiting : 0};
    }
    sound.context.decodeAudioData(copy).then(function(buffer) {
        // A file that decodes to no frames counts as failed, as in the native layer.
        if (buffer.length == 0) {
            sample.state = 2;
            return;
        }
        sample.buffer = buffer;
        sample.state = 1;
        // The channels are looked up now, not remembered from the play call, so a stop or another
        // play in between cancels the start. If sample 3 was given channels 0 and 2 and channel 2
        // was stopped meanwhile, only channel 0 starts.
        for (var c = 0; c < sound.channels.length; ++c)
            if (sound.channels[c] && sound.channels[c].waiting == id)
                start(c);
    }, function() { sample.state = 2; });
    sample.start = start;
});
EM_JS(int, teaser_sound_state, (int id), {
    var sample = Module.teaserSound && Module.teaserSound.samples[id];
    return sample ? sample.state : 2;
});
// Counts frames at the context's rate, to which decodeAudioData resamples: two seconds at 44100 Hz
// give 88200, whatever rate the file had.
EM_JS(int, teaser_sound_length, (int id), {
    var sample = Module.teaserSound && Module.teaserSound.samples[id];
    return sample && sample.buffer ? sample.buffer.length : 0;
});
// Answers the channel number, -1 for a failed sample or -2 when no channel is free. The failure
// test comes first, so a failed sample leaves what plays on the channel untouched.
EM_JS(int, teaser_sound_play, (int id, int channel, int loop), {
    var sound = Module.teaserSound;
    var sample = sound.samples[id];
    if (!sample || sample.state == 2)
        return -1;
    if (channel < 0) {
        // Takes the lowest empty entry; the test on channel ends the loop at the first hit. A
        // channel that waits for a decoding is not empty, so it is not given away twice.
        for (var c = 0; c < sound.channels.length && channel < 0; ++c)
            if (!sound.channels[c])
                channel = c;
        if (channel < 0)
            return -2;
    } else if (sound.channels[channel] && sound.channels[channel].source) {
        sound.channels[channel].source.stop();
    }
    sample.loop = loop != 0;
    if (sample.state == 1)
        sample.start(channel);
    else
        sound.channels[channel] = {source : null, waiting : id};
    return channel;
});
// Emptying the entry also cancels a waiting start, since the decoding's end then no longer finds
// its id there.
EM_JS(void, teaser_sound_stop, (int channel), {
    var sound = Module.teaserSound;
    var held = sound && sound.channels[channel];
    if (held && held.source)
        held.source.stop();
    if (sound)
        sound.channels[channel] = null;
});
// A waiting channel has a null source and so answers 0.
EM_JS(int, teaser_sound_playing, (int channel), {
    var held = Module.teaserSound && Module.teaserSound.channels[channel];
    return held && held.source ? 1 : 0;
});
EM_JS(void, teaser_sound_forget, (int id), {
    if (Module.teaserSound)
        delete Module.teaserSound.samples[id];
});
// clang-format on

namespace {

constexpr int maxChannels = 256;
constexpr int sampleSlots = 256;

struct LayerState {
    bool open = false;
    int rate = 0;
    int channelCount = 0;
    FSOUND_SAMPLE* slots[sampleSlots] = {};
    // Not reset by FSOUND_Close, so ids are not used again after the layer is reopened.
    int nextId = 1;
    int error = SoundErrorNone;
} layer;

bool fail(int code) {
    layer.error = code;
    return false;
}

// Compares addresses without following the pointer, so it may be asked about a handle whose sample
// is already deleted.
bool isOurs(const FSOUND_SAMPLE* sample) {
    for (const FSOUND_SAMPLE* held : layer.slots)
        if (held && held == sample)
            return true;
    return false;
}

// The whole file, or an error code.
int readFile(const char* name, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return errno == ENOENT || errno == ENOTDIR ? SoundErrorFileNotFound : SoundErrorFileBad;
    unsigned char buffer[65536];
    size_t n;
    // fread returns 0 both at the end and on an error, so ferror must decide afterwards, before
    // the file is closed. A file of 150000 bytes arrives as 65536, 65536 and 18928.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return SoundErrorFileBad;
    return soundFileFormatKnown(bytes.data(), bytes.size()) ? SoundErrorNone : SoundErrorFileFormat;
}

}  // namespace

float FSOUND_GetVersion() { return soundLayerVersion; }

bool FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int) {
    layer.error = SoundErrorNone;
    if (layer.open)
        return fail(SoundErrorBusy);
    if (mixrate < 8000 || mixrate > 192000 || maxsoftwarechannels < 1 || maxsoftwarechannels > maxChannels)
        return fail(SoundErrorInvalidParam);
    // The layer's fields are set only after the page has opened its context, so a failed call
    // leaves the layer closed and can be tried again.
    if (!teaser_sound_open(mixrate, maxsoftwarechannels))
        return fail(SoundErrorInit);
    layer.open = true;
    layer.rate = mixrate;
    layer.channelCount = maxsoftwarechannels;
    return true;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int length) {
    layer.error = SoundErrorNone;
    if (!layer.open) {
        fail(SoundErrorUninitialized);
        return nullptr;
    }
    if (!name || length != 0 || index < soundAnyFree || index >= sampleSlots || (mode & ~soundModePlayOnce) != 0) {
        fail(SoundErrorInvalidParam);
        return nullptr;
    }
    int slot = index;
    if (slot == soundAnyFree) {
        // The bound is tested before the slot is read; ending at sampleSlots means that every slot
        // is taken.
        for (slot = 0; slot < sampleSlots && layer.slots[slot]; ++slot) {
        }
        if (slot == sampleSlots) {
            fail(SoundErrorMemory);
            return nullptr;
        }
    }
    std::vector<unsigned char> bytes;
    if (const int problem = readFile(name, bytes); problem != SoundErrorNone) {
        fail(problem);
        return nullptr;
    }
    // The old sample goes only after the new file has been read and recognised, so a missing or
    // unknown file leaves the slot as it was.
    if (FSOUND_SAMPLE* old = layer.slots[slot]) {
        teaser_sound_forget(old->id);
        delete old;
    }
    auto* sample = new FSOUND_SAMPLE;
    sample->id = layer.nextId++;
    sample->mode = mode;
    teaser_sound_decode(sample->id, bytes.data(), static_cast<int>(bytes.size()));
    layer.slots[slot] = sample;
    return sample;
}

unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample)) {
        fail(SoundErrorInvalidParam);
        return 0;
    }
    // The page cannot wait for its decoder: a sample still being decoded has no length yet.
    if (teaser_sound_state(sample->id) == 2) {
        fail(SoundErrorFileBad);
        return 0;
    }
    // While the decoding runs this is 0 with SoundErrorNone, which tells it from a failure, where
    // the code is SoundErrorFileBad.
    return static_cast<unsigned int>(teaser_sound_length(sample->id));
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* deffreq, int* defvol, int* defpan, int* defpri) {
    layer.error = SoundErrorNone;
    if (!sample || !isOurs(sample))
        return fail(SoundErrorInvalidParam);
    if (deffreq)
        *deffreq = layer.rate;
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
    // The format bits are fixed, not read from the decoded buffer: a looping sample answers 0x50,
    // a play-once one 0x51.
    return sample->mode | soundModeStereo | soundModeBits16;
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
    // The page picks the channel when it is given soundAnyFree, and its negative answers are
    // turned into error codes below.
    const int played = teaser_sound_play(sample->id, channel, (sample->mode & soundModePlayOnce) ? 0 : 1);
    if (played == -1) {
        fail(SoundErrorFileBad);
        return -1;
    }
    if (played == -2) {
        fail(SoundErrorChannelAlloc);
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
    switch (teaser_sound_state(sample->id)) {
    case 0:
        return SoundSampleState::Decoding;
    case 1:
        return SoundSampleState::Ready;
    // Also taken for an id the page does not hold, which it reports as state 2.
    default:
        fail(SoundErrorFileBad);
        return SoundSampleState::Failed;
    }
}

bool soundChannelPlaying(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    return teaser_sound_playing(channel) != 0;
}

bool FSOUND_StopSound(int channel) {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return fail(SoundErrorUninitialized);
    if (channel < 0 || channel >= layer.channelCount)
        return fail(SoundErrorInvalidParam);
    teaser_sound_stop(channel);
    return true;
}

void FSOUND_Close() {
    layer.error = SoundErrorNone;
    if (!layer.open)
        return;
    // Silences the page before the samples are deleted; the loop then nulls each slot, so handles
    // from before fail isOurs until a slot is filled again.
    teaser_sound_close();
    for (FSOUND_SAMPLE*& held : layer.slots) {
        delete held;
        held = nullptr;
    }
    layer.open = false;
    layer.channelCount = 0;
}

// Reading the code does not clear it; the next call that resets it does.
int FSOUND_GetError() { return layer.error; }
