// audio/music_player.cpp -- the background music over our sound layer (platform/fsound.h).
#include "audio/music_player.h"

#include <cstring>
#include <iostream>

#include "platform/fsound.h"

// Constructing this global makes no sound call; init does that later. Its destructor runs close
// during static destruction, after main has returned.
MusicPlayer musicPlayer;

namespace {

constexpr float requiredVersion = 3.33f;  // the float nearest 3.33
constexpr int mixRate = musicMixRate;
constexpr int softwareChannels = musicSoftwareChannels;
constexpr unsigned int initFlags = 2;

// The position is the error code: 0 gives "No errors", 9 "File not found", 19 the missing codec.
// Inserting or reordering a line changes the text of the codes after it.
const char* const errorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Tried to use an advanced EAX2 command on a non EAX2 enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};
constexpr unsigned int errorTextCount = sizeof errorTexts / sizeof errorTexts[0];

void printLine(const char* text) { std::cout << text << '\n' << std::flush; }

}  // namespace

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() { close(); }

// Stops at the first step that fails. When only the load fails, the layer stays open until close.
bool MusicPlayer::init(const char* file) {
    if (!soundVersionSupported(FSOUND_GetVersion())) {
        printWrongSoundVersion();
        return false;
    }
    if (!FSOUND_Init(mixRate, softwareChannels, initFlags)) {
        printSoundError();
        return false;
    }
    return load(file);
}

bool MusicPlayer::load(const char* file) {
    if (!file)
        return false;
    std::cout << "Loading the song...\n\n" << std::flush;
    // A name that does not fit fileName is refused rather than cut: a cut copy would name
    // another file.
    if (std::strlen(file) >= sizeof fileName) {
        // With 256 bytes in fileName, 255 characters plus the zero just fit. A longer name leaves
        // the previous sample and fileName as they were.
        printLine(soundErrorText(SoundErrorInvalidParam));
        return false;
    }
    // Cleared for the new sample; left true from an earlier song, it would keep checkDecoding from
    // ever looking at this one.
    decodingSettled = false;
    sample = FSOUND_Sample_Load(soundAnyFree, file, soundModeDefault, 0);
    if (!sample) {
        printSoundError();
        return false;
    }
    // Copied only after the load succeeded; the length check above guarantees room.
    std::strcpy(fileName, file);
    return true;
}

int MusicPlayer::play() {
    // A second call overwrites channel, so stop then reaches only the latest one.
    channel = FSOUND_PlaySound(soundAnyFree, sample);
    return channel;
}

void MusicPlayer::stop() { FSOUND_StopSound(channel); }

void MusicPlayer::close() {
    FSOUND_StopSound(channel);
    FSOUND_Close();
    // A null sample also makes later checkDecoding calls return false without asking about a
    // released sample.
    sample = nullptr;  // the layer released it
}

bool MusicPlayer::checkDecoding() {
    if (!sample || decodingSettled)
        return false;
    const SoundSampleState state = soundSampleState(sample);
    if (state == SoundSampleState::Decoding)
        return false;
    // Set before the outcome is examined, so success and failure both end the polling and an error
    // prints once.
    decodingSettled = true;
    if (state != SoundSampleState::Failed)
        return false;
    printSoundError();
    return true;
}

void printSoundError() { printLine(soundErrorText(FSOUND_GetError())); }

void printWrongSoundVersion() {
    std::cout << "Error : You are using the wrong DLL version!  You should be using FMOD " << requiredVersion
              << '\n'
              << std::flush;
}

const char* soundErrorText(int code) {
    // For example, -1 becomes 4294967295 and yields "Unknown error".
    unsigned int index = static_cast<unsigned int>(code);  // negative codes land beyond the table
    return index < errorTextCount ? errorTexts[index] : "Unknown error";
}

// Both sides are float: 3.33f lies slightly below the double 3.33, so comparing with the double
// would refuse version 3.33 itself.
bool soundVersionSupported(float version) { return version >= requiredVersion; }
