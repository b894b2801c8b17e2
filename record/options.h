// record/options.h -- the recorder's command line.
#pragma once
#include <string>

namespace record {

struct Options {
    std::string video;            // --out: the MP4; its stem names the sheet, hash list and console log
    int width = 800;              // --size WxH
    int height = 600;
    int fps = 60;                 // --fps
    std::string variant;          // --variant feedback|accum; empty: this program's own
    std::string scriptFile;       // --script; empty: the whole show
    double lengthSeconds = 0;     // --length: end the recording here; 0: at the show's own exit
    int loadingFrames = 0;        // --loading-frames: frames of loading screen before the hand-off; 0: fps
    std::string statesFile;       // --states: one line of program state per frame (for tests)
    std::string dumpDir;          // --dump-changes: PPMs of every frame whose state changed and of the one before
    int dumpEvery = 0;            // --dump-every N: with --dump-changes, also every Nth frame
    bool help = false;
};

// Reads argv; false with `error` for an unknown option, a missing or malformed value.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
extern const char* const usageText;

// Paths made from the video's: "<stem>.sheet.png", "<stem>.hashes.txt", "<stem>.console.txt",
// where the stem is the video's path without a trailing ".mp4".
std::string siblingPath(const std::string& video, const char* suffix);

}  // namespace record
