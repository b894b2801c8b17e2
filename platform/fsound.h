// platform/fsound.h -- our sound layer: the FSOUND calls the music player makes, over the output
// device the build picks (platform/sound_device.h: SDL2_mixer natively, Web Audio on the page).
//
// Stands in for the sound library the player was written against; the calls keep that library's
// names so that the player reads as documented. Main thread only. Every call is safe in any order:
// a call that cannot act records an error code (FSOUND_GetError) and returns its failure value.
//
// Compressed files (MP3, OGG, FLAC) take long to decode (a few minutes of MP3: about 100 ms), so
// the layer decodes them on a thread of its own: FSOUND_Sample_Load returns once the decoder has
// accepted the file, FSOUND_PlaySound answers at once and the sound starts when the decoding ends,
// and the calls that need the decoded sound (FSOUND_Sample_GetLength) wait for it. Files of plain
// samples (WAV, AIFF, VOC) are decoded in the call. A decoding that fails after the load has
// returned is told by soundSampleState, which never waits: the caller asks once a frame. On the
// page the browser decodes every file behind the page's back and nothing can wait: until the
// decoding ends, FSOUND_Sample_GetLength answers 0.
//
// Playback mode: mode 0 (soundModeDefault) loops the sample until it is stopped, so the music runs
// for as long as the show does; soundModePlayOnce plays it once.
#pragma once
#include <cstddef>

// A sample: a whole sound file decoded into memory in the device's format (or being decoded).
// Owned by the layer; FSOUND_Close releases every sample, after which handles from before are no
// longer valid.
struct FSOUND_SAMPLE;

// Sample slot or channel number meaning "any free one".
constexpr int soundAnyFree = -1;

// Mode bits of FSOUND_Sample_Load.
constexpr unsigned int soundModeDefault = 0;   // loop until stopped
constexpr unsigned int soundModePlayOnce = 1;  // play once, then the channel is free again

// Bits of FSOUND_Sample_GetMode that describe a loaded sample's format, as the library numbers them.
constexpr unsigned int soundModeBits16 = 0x10;
constexpr unsigned int soundModeMono = 0x20;
constexpr unsigned int soundModeStereo = 0x40;

// The version this layer reports: it provides everything the player expects of 3.33 and later.
constexpr float soundLayerVersion = 3.33f;

// Error codes, as the player's text table numbers them.
enum SoundError : int {
    SoundErrorNone = 0,
    SoundErrorBusy = 1,            // already initialised
    SoundErrorUninitialized = 2,   // FSOUND_Init was not called (or failed)
    SoundErrorInit = 3,            // the output device could not be opened
    SoundErrorAllocated = 4,
    SoundErrorPlay = 5,
    SoundErrorOutputFormat = 6,
    SoundErrorCooperativeLevel = 7,
    SoundErrorCreateBuffer = 8,
    SoundErrorFileNotFound = 9,
    SoundErrorFileFormat = 10,     // not a sound file this layer knows
    SoundErrorFileBad = 11,        // a known format that could not be decoded
    SoundErrorMemory = 12,
    SoundErrorVersion = 13,
    SoundErrorInvalidParam = 14,
    SoundErrorNoEax = 15,
    SoundErrorNoEax2 = 16,
    SoundErrorChannelAlloc = 17,   // no free channel
    SoundErrorRecord = 18,
    SoundErrorMediaPlayer = 19,
};

// The layer's version as a float (soundLayerVersion). Needs no initialisation.
float FSOUND_GetVersion();

// Opens the audio device: `mixrate` Hz (8000..192000), 16-bit stereo, `maxsoftwarechannels` mixing
// channels (1..256). `flags` is accepted and ignored. False with SoundErrorBusy when already open,
// SoundErrorInvalidParam for values out of range, SoundErrorInit when there is no usable device.
bool FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int flags);

// Decodes the whole file `name` into memory (WAV, MP3, OGG, FLAC: whatever SDL2_mixer decodes), a
// compressed one in the background (see the top). `index`: soundAnyFree for a new slot, or a slot
// number 0..255 whose sample is replaced (any channel playing the old one stops; a decoding one is
// waited for). `mode`: soundModeDefault or soundModePlayOnce. `length` must be 0: loading from
// memory is not supported. Nullptr on failure: SoundErrorFileNotFound, SoundErrorFileFormat, or
// SoundErrorFileBad when the decoder refuses the file's start (or, for plain samples, any of it).
// A compressed file that fails further in is known only later: its sample stays silent, and
// FSOUND_Sample_GetLength and FSOUND_PlaySound then answer SoundErrorFileBad.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int length);

// Length of a loaded sample in sample frames (one value per channel each), 0 for no sample. The
// sample is held in the device's format, so its length counts frames at its default frequency.
// Waits for a sample still being decoded.
unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);

// The frequency (Hz) a sample plays at; volume 255, pan 128 (middle) and priority 255, as this
// layer does not change them. Any pointer may be null. False for no sample.
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* deffreq, int* defvol, int* defpan, int* defpri);

// The sample's load mode (soundModeDefault or soundModePlayOnce) with its format bits
// (soundModeBits16, and soundModeMono or soundModeStereo); 0 for no sample.
unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample);

// True when the first bytes of a file (any number, 32 are enough) look like a sound format that
// FSOUND_Sample_Load decodes; the loader refuses anything else as an unknown format.
bool soundFileFormatKnown(const unsigned char* head, size_t size);

// Starts `sample` on `channel` (soundAnyFree: the lowest channel that neither plays nor waits for a
// decoding sample; a given channel is stopped first). Returns the channel number it plays on, or
// -1. A sample still being decoded gets its channel at once and starts there when its decoding
// ends, unless the channel has been stopped or given another sample by then.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);

// Where a sample's decoding stands (soundSampleState).
enum class SoundSampleState {
    NoSample,  // not a sample of this layer: SoundErrorInvalidParam
    Decoding,  // its decoder still runs
    Ready,     // decoded: it plays, or starts on the channels it was given
    Failed,    // the decoding ended without sound: SoundErrorFileBad; the sample stays silent
};

// Our own addition to the FSOUND calls: the state of `sample` at once, without waiting for its
// decoder. A Failed sample sets SoundErrorFileBad, the code FSOUND_PlaySound answers for it.
SoundSampleState soundSampleState(FSOUND_SAMPLE* sample);

// Our own addition: true while `channel` sounds a sample. A channel given to a sample that is still
// being decoded does not sound yet. False with SoundErrorUninitialized or SoundErrorInvalidParam
// when the layer is not open or the channel does not exist.
bool soundChannelPlaying(int channel);

// Stops the channel; stopping a silent channel is no error. False when the layer is not initialised
// or the channel does not exist.
bool FSOUND_StopSound(int channel);

// Stops everything, releases every sample (waiting for any decoding to end) and closes the device.
// Harmless when not initialised.
void FSOUND_Close();

// The code of the last failed call, or SoundErrorNone when the last call succeeded.
int FSOUND_GetError();
