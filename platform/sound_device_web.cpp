// platform/sound_device_web.cpp -- the sound output device on a web page: the page's Web Audio.
//
// The browser decodes a file (whatever its decodeAudioData takes: MP3, Ogg, WAV, FLAC) behind the
// page's back, so a load returns at once and its sample plays when the decoding ends, as the SDL
// device's compressed files do; a decoding that fails leaves the sample Failed. The page cannot
// block, so finishDecoding answers at once. The page's audio context starts suspended: browsers
// play sound only after a gesture of the user, and the page resumes it on the first one (the
// answer to the full-screen question). Main thread.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/sound_device.h"

namespace platform::sounddevice {

struct Sample {
    int id = 0;  // the page's handle of the decoded buffer
    bool loop = true;
};

}  // namespace platform::sounddevice

// The page's side, in Module.teaserSound: the context, the samples by id, the channels by number.
// A channel holds the source that plays on it, or the id of a sample it waits for.
// clang-format off
EM_JS(int, teaser_sound_open, (int rate, int channels), {
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context)
        return 0;
    try {
        var sound = {context : new Context({sampleRate : rate}), samples : {}, channels : new Array(channels)};
        Module.teaserSound = sound;
        if (Module.onSoundOpened)
            Module.onSoundOpened(sound);
        return 1;
    } catch (e) {
        return 0;
    }
});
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
EM_JS(void, teaser_sound_decode, (int id, const void* bytes, int size), {
    var sound = Module.teaserSound;
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    var sample = {state : 0, buffer : null, loop : true};
    sound.samples[id] = sample;
    function start(channel) {
        var source = sound.context.createBufferSource();
        source.buffer = sample.buffer;
        source.loop = sample.loop;
        source.connect(sound.context.destination);
        source.start(0);
        sound.channels[channel] = {source : source, waiting : 0};
    }
    sound.context.decodeAudioData(copy).then(function(buffer) {
        if (buffer.length == 0) {
            sample.state = 2;
            return;
        }
        sample.buffer = buffer;
        sample.state = 1;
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
EM_JS(int, teaser_sound_length, (int id), {
    var sample = Module.teaserSound && Module.teaserSound.samples[id];
    return sample && sample.buffer ? sample.buffer.length : 0;
});
EM_JS(int, teaser_sound_play, (int id, int channel, int loop), {
    var sound = Module.teaserSound;
    var sample = sound.samples[id];
    if (!sample || sample.state == 2)
        return -1;
    if (channel < 0) {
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
EM_JS(void, teaser_sound_stop, (int channel), {
    var sound = Module.teaserSound;
    var held = sound && sound.channels[channel];
    if (held && held.source)
        held.source.stop();
    if (sound)
        sound.channels[channel] = null;
});
EM_JS(int, teaser_sound_playing, (int channel), {
    var held = Module.teaserSound && Module.teaserSound.channels[channel];
    return held && held.source ? 1 : 0;
});
EM_JS(void, teaser_sound_forget, (int id), {
    if (Module.teaserSound)
        delete Module.teaserSound.samples[id];
});
// clang-format on

namespace platform::sounddevice {

namespace {

// The page's sample states (teaser_sound_state).
constexpr int pageDecoding = 0;
constexpr int pageReady = 1;

struct DeviceState {
    std::vector<Sample*> samples;  // every sample made and not released
    int nextId = 1;
};

// Made at the first use and never destroyed, as the SDL device's: the music player may close the
// layer from an exit handler.
DeviceState& output() {
    static DeviceState* state = new DeviceState;
    return *state;
}

// The whole file, or an error code.
int readFile(const char* name, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return errno == ENOENT || errno == ENOTDIR ? SoundErrorFileNotFound : SoundErrorFileBad;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? SoundErrorFileBad : SoundErrorNone;
}

SoundSampleState stateOf(int pageState) {
    if (pageState == pageDecoding)
        return SoundSampleState::Decoding;
    return pageState == pageReady ? SoundSampleState::Ready : SoundSampleState::Failed;
}

}  // namespace

bool open(int rate, int channels, Format& format) {
    if (!teaser_sound_open(rate, channels))
        return false;
    format.rate = rate;
    format.outputChannels = 2;
    format.bytesPerValue = 2;
    format.mixingChannels = channels;
    return true;
}

void close() {
    teaser_sound_close();
    for (Sample* held : output().samples)
        delete held;
    output().samples.clear();
}

int load(const char* name, const unsigned char*, size_t, bool loop, Sample*& sample) {
    std::vector<unsigned char> bytes;
    if (const int problem = readFile(name, bytes); problem != SoundErrorNone)
        return problem;
    auto* made = new Sample;
    made->id = output().nextId++;
    made->loop = loop;
    teaser_sound_decode(made->id, bytes.data(), static_cast<int>(bytes.size()));
    output().samples.push_back(made);
    sample = made;
    return SoundErrorNone;
}

void release(Sample* sample) {
    teaser_sound_forget(sample->id);
    std::vector<Sample*>& samples = output().samples;
    samples.erase(std::remove(samples.begin(), samples.end(), sample), samples.end());
    delete sample;
}

SoundSampleState state(Sample* sample) { return stateOf(teaser_sound_state(sample->id)); }

SoundSampleState finishDecoding(Sample* sample) { return state(sample); }

unsigned int frames(Sample* sample) { return static_cast<unsigned int>(teaser_sound_length(sample->id)); }

int play(Sample* sample, int channel, int& played) {
    const int answer = teaser_sound_play(sample->id, channel, sample->loop ? 1 : 0);
    if (answer == -1)
        return SoundErrorFileBad;
    if (answer == -2)
        return SoundErrorChannelAlloc;
    played = answer;
    return SoundErrorNone;
}

bool playing(int channel) { return teaser_sound_playing(channel) != 0; }

void stop(int channel) { teaser_sound_stop(channel); }

}  // namespace platform::sounddevice
