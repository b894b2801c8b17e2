// audio/music_player.h -- the background music over our sound layer (platform/fsound.h).
//
// Main thread only: started at start-up, closed at exit (also when init failed).
#pragma once

struct FSOUND_SAMPLE;

// How init opens the sound layer: the mixing rate in Hz and the number of mixing channels.
constexpr int musicMixRate = 44100;
constexpr int musicSoftwareChannels = 32;

class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();  // close()
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    bool init(const char* file);
    bool load(const char* file);
    int play();
    void stop();
    void close();
    // Once a frame. A loaded file goes on decoding after init has returned (platform/fsound.h);
    // when that decoding fails, this prints the layer's error text, as a load that fails at once
    // does, and returns true: once, on the first call that sees it. False before and after, while
    // the music decodes or plays, and when there is no music.
    bool checkDecoding();

    FSOUND_SAMPLE* sample = nullptr;
    char fileName[256] = {};
    int channel = 0;
    bool decodingSettled = false;  // checkDecoding has seen the sample's decoding end, either way
};

extern MusicPlayer musicPlayer;

void printSoundError();
const char* soundErrorText(int code);
// The library version check: at least the float nearest 3.33.
bool soundVersionSupported(float version);
// The line init prints when the library is older than that, flushed.
void printWrongSoundVersion();
