// web/tools_sound_device.cpp -- the sound device of the makers' tools on the web: it measures a file
// instead of decoding it.
//
// The tools run in a page's worker, where there is no Web Audio and no decoder; they only ask
// whether the music loads and how long it is. This device answers from the file itself: an MP3
// stream by walking its frame headers (audio/mp3_frames.h), a 16-bit PCM WAV file by its header.
// Other formats (Ogg, FLAC, AIFF, VOC) it cannot measure and refuses as undecodable. Linked into
// the tools' web program ahead of teaser_logic, so it stands in for the page's device there.
// Nothing sounds: a played channel counts as sounding until it is stopped. Main thread.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/mp3_frames.h"
#include "platform/file_read.h"
#include "platform/sound_device.h"

namespace platform::sounddevice {

struct Sample {
    unsigned int frames = 0;  // at the device's rate
};

namespace {

struct DeviceState {
    Format format;
    std::vector<Sample*> samples;
    std::vector<Sample*> channels;  // what each channel plays, or null
};

DeviceState& output() {
    static DeviceState* state = new DeviceState;
    return *state;
}

uint32_t little(const unsigned char* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Frames per channel at the file's own rate and that rate, from a RIFF/WAVE file's "fmt " and
// "data" chunks; false when it is not 16-bit PCM or a chunk is missing.
bool measureWav(const FileBytes& bytes, long long& frames, int& rate) {
    int channels = 0, bits = 0, format = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = little(&bytes[at + 4], 4);
        const unsigned char* body = &bytes[at + 8];
        const size_t available = std::min<size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = static_cast<int>(little(body, 2));
            channels = static_cast<int>(little(body + 2, 2));
            rate = static_cast<int>(little(body + 4, 4));
            bits = static_cast<int>(little(body + 14, 2));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (format != 1 || bits != 16 || channels <= 0 || rate <= 0)
                return false;
            frames = static_cast<long long>(available / (2 * static_cast<size_t>(channels)));
            return true;
        }
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return false;
}

}  // namespace

bool open(int rate, int channels, Format& format) {
    format.rate = rate;
    format.outputChannels = 2;
    format.bytesPerValue = 2;
    format.mixingChannels = channels;
    output().format = format;
    output().channels.assign(static_cast<size_t>(channels), nullptr);
    return true;
}

void close() {
    for (Sample* held : output().samples)
        delete held;
    output().samples.clear();
    output().channels.clear();
}

int load(const char* name, const unsigned char* head, size_t headSize, bool, Sample*& sample) {
    FileBytes bytes;
    int readError = 0;
    if (!readWholeFile(name, bytes, &readError))
        return errno == ENOENT || errno == ENOTDIR ? SoundErrorFileNotFound : SoundErrorFileBad;
    if (readError != 0)
        return SoundErrorFileBad;
    long long fileFrames = 0;
    int fileRate = 0;
    const bool wav = headSize >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    if (wav) {
        if (!measureWav(bytes, fileFrames, fileRate))
            return SoundErrorFileBad;
    } else {
        const Mp3Walk walk = walkMp3Frames(bytes.data(), bytes.size());
        // A decoder trusts a frame header once the next frame's header follows where it says (a
        // lone header in other bytes is chance): a stream of fewer than two frames, not even cut
        // inside its second, is no music to it. Nor is any other format, which this device cannot
        // measure.
        if ((walk.frames < 2 && !walk.cut) || walk.frames == 0 || walk.sampleRate <= 0)
            return SoundErrorFileBad;
        fileFrames = walk.samples;
        fileRate = walk.sampleRate;
    }
    // As a decoder converts it to the device's rate.
    const long long frames = fileFrames * output().format.rate / fileRate;
    if (frames <= 0)
        return SoundErrorFileBad;  // a decoder refuses an empty stream
    auto* made = new Sample;
    made->frames = static_cast<unsigned int>(std::min<long long>(frames, 0xFFFFFFFFll));
    output().samples.push_back(made);
    sample = made;
    return SoundErrorNone;
}

void release(Sample* sample) {
    std::vector<Sample*>& samples = output().samples;
    samples.erase(std::remove(samples.begin(), samples.end(), sample), samples.end());
    std::replace(output().channels.begin(), output().channels.end(), sample, static_cast<Sample*>(nullptr));
    delete sample;
}

SoundSampleState state(Sample*) { return SoundSampleState::Ready; }

SoundSampleState finishDecoding(Sample*) { return SoundSampleState::Ready; }

unsigned int frames(Sample* sample) { return sample->frames; }

int play(Sample* sample, int channel, int& played) {
    std::vector<Sample*>& channels = output().channels;
    if (channel < 0) {
        const auto free = std::find(channels.begin(), channels.end(), nullptr);
        if (free == channels.end())
            return SoundErrorChannelAlloc;
        channel = static_cast<int>(free - channels.begin());
    }
    channels[static_cast<size_t>(channel)] = sample;
    played = channel;
    return SoundErrorNone;
}

bool playing(int channel) { return output().channels[static_cast<size_t>(channel)] != nullptr; }

void stop(int channel) { output().channels[static_cast<size_t>(channel)] = nullptr; }

}  // namespace platform::sounddevice
