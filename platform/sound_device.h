// platform/sound_device.h -- the sound output device under the FSOUND layer: open it, decode a file
// into a sample, play samples on numbered channels, close it.
//
// Stands in for the audio hardware and its decoders. The build picks one device file:
// sound_device_sdl.cpp (SDL2_mixer, native) or sound_device_web.cpp (the page's Web Audio). The
// FSOUND layer (platform/fsound.cpp) keeps the slots, the handles, the argument checks and the
// error state, and calls this only with arguments it has checked: an open device, a sample this
// device made and has not released, a channel 0..channels-1 of the open device. Failures come back
// as the layer's own codes (SoundError), so the two devices answer alike.
//
// Main thread only. A device may decode in the background (the SDL device on a thread of its own,
// the page in the browser); such a sample answers Decoding until its decoding ends, and a channel
// given to it starts sounding at that end, without a further call.
#pragma once
#include <cstddef>

#include "platform/fsound.h"

namespace platform::sounddevice {

// A sound decoded (or being decoded) into memory in the device's format. Made by load, owned by
// the device until release or close.
struct Sample;

// What the device plays: samples are held in this format, and their lengths count its frames.
struct Format {
    int rate = 0;            // Hz, frames a second
    int outputChannels = 0;  // values in a frame: 1 (mono) or 2 (stereo)
    int bytesPerValue = 0;   // of one output channel's value in a frame: 2 for 16 bits
    int mixingChannels = 0;  // channels that play samples, numbered from 0
};

// Opens the output at `rate` Hz (8000..192000), stereo, 16 bits, with `channels` mixing channels
// (1..256). False when there is no usable device; then nothing stays open. `format` receives what
// the device plays, which may differ from what was asked.
bool open(int rate, int channels, Format& format);

// Stops every channel, releases every sample still held (waiting for any decoding to end) and
// closes the output. Every Sample pointer from before is void afterwards.
void close();

// Decodes the file `name`, whose first `headSize` bytes (up to 32) are `head` and have been checked
// to be a known sound format (soundFileFormatKnown). `loop`: play it until stopped, else once.
// SoundErrorNone with `sample` set, or the code of the failure: SoundErrorFileNotFound,
// SoundErrorFileBad (unreadable, or the decoder refuses it), SoundErrorMemory. A device that
// decodes in the background returns once the decoding has begun; a failure found later leaves the
// sample Failed.
int load(const char* name, const unsigned char* head, size_t headSize, bool loop, Sample*& sample);

// Releases `sample`: no channel starts it any more. The SDL device also stops the channels that
// sound it, after waiting for its decoding; the page lets a started source play out.
void release(Sample* sample);

// Where the sample's decoding stands, at once: Decoding, Ready or Failed (never NoSample).
SoundSampleState state(Sample* sample);

// Waits for the sample's decoding to end where the device can wait (the SDL device); the page
// cannot block and answers at once. The state afterwards, as state() answers it.
SoundSampleState finishDecoding(Sample* sample);

// The sample's length in frames of the device's format: 0 while it decodes or after its decoding
// failed.
unsigned int frames(Sample* sample);

// Starts `sample` on `channel`, stopping whatever that channel had first, or with soundAnyFree on
// the lowest channel that neither sounds (as playing() counts it) nor waits for a decoding sample.
// A sample still decoding gets the channel at once and starts there when its decoding ends, unless
// the channel has been stopped or given another sample by then. SoundErrorNone with `played` set
// to the channel, or SoundErrorFileBad (its decoding failed), SoundErrorChannelAlloc (no free
// channel), SoundErrorPlay (the mixer refused).
int play(Sample* sample, int channel, int& played);

// True while `channel` sounds a sample (not while it waits for one that decodes). The page counts
// a channel as sounding from its start until it is stopped, even after a sample played once ended.
bool playing(int channel);

// Stops `channel`, and no waiting sample starts there. Stopping a silent channel does nothing.
void stop(int channel);

}  // namespace platform::sounddevice
