// record/options.cpp -- command-line reading.
#include "record/options.h"

#include <cstdlib>
#include <cstring>

namespace record {

// Turns the command line into Options in a single left-to-right pass that stops at the first bad
// argument and leaves a message in error. Numbers go through one strict parser with a range for
// each option, while paths are stored unchecked. A repeated option overwrites its earlier value.
// After a false return the options may be partly filled, so the caller must not use them. The
// names of the files beside the video are derived from its path at the end.
const char* const usageText =
    "usage: teaser_record [options]   (teaser_accum_record: the same, accumulation-buffer blur)\n"
    "  --out FILE.mp4        the video (default: <program>.mp4 in the working directory)\n"
    "  --size WxH            frame size (default 800x600)\n"
    "  --fps N               frames a second (default 60)\n"
    "  --variant V           blur variant: feedback (teaser) or accum (teaser_accum)\n"
    "  --script FILE         keys at times: lines \"SECONDS KEY\" (default: the whole show)\n"
    "  --length SECONDS      end the video there instead of at the show's own exit\n"
    "  --loading-frames N    frames of the loading screen before the hand-off (default: one second)\n"
    "  --states FILE         write one line of program state per frame\n"
    "  --dump-changes DIR    write PPM pictures of each frame whose state changed and the one before\n"
    "  --dump-every N        with --dump-changes, also of every Nth frame\n"
    "Plays the pack in models/ and sound/ of the working directory, or else the one installed beside\n"
    "the program (../share/teaser/). Needs ffmpeg and Xvfb, no display.\n";

namespace {

bool parseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // end == text catches text without a number, and a leftover character catches "12a". A number
    // too big for long comes back as LONG_MAX or LONG_MIN and so fails the range test. value is
    // written only on success.
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Help is tested before the value check because it takes no value; parsing goes on, so a
        // later bad option is still an error.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + name;
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--out --fps" names the
        // video "--fps".
        const char* value = argv[++i];
        if (name == "--out") {
            options.video = value;
        } else if (name == "--size") {
            const char* x = std::strchr(value, 'x');
            const std::string w = x ? std::string(value, x) : std::string();
            // For "800x600", w is "800" and x + 1 points at "600". The split is at the first x, so
            // "800x600x2" fails on the height's trailing text. The test for a missing x must come
            // first, since x + 1 needs a valid pointer.
            if (!x || !parseInt(w.c_str(), 16, 4096, options.width) || !parseInt(x + 1, 16, 4096, options.height)) {
                error = std::string("--size wants WIDTHxHEIGHT, 16 to 4096 each: ") + value;
                return false;
            }
            if (options.width % 2 || options.height % 2) {
                error = std::string("--size wants even sides (the video's colour format halves them): ") + value;
                return false;
            }
        } else if (name == "--fps") {
            if (!parseInt(value, 1, 240, options.fps)) {
                error = std::string("--fps wants a whole number from 1 to 240: ") + value;
                return false;
            }
        } else if (name == "--variant") {
            options.variant = value;
            // An empty value is refused too, so an empty variant afterwards means that the option
            // was not given.
            if (options.variant != "feedback" && options.variant != "accum") {
                error = std::string("--variant wants feedback or accum: ") + value;
                return false;
            }
        } else if (name == "--script") {
            options.scriptFile = value;
        } else if (name == "--length") {
            char* end = nullptr;
            options.lengthSeconds = std::strtod(value, &end);
            // Written as !(… > 0) so that NaN is refused as well; infinity fails the upper limit
            // of 86400 seconds, one day.
            if (end == value || *end != '\0' || !(options.lengthSeconds > 0) || options.lengthSeconds > 86400) {
                error = std::string("--length wants seconds above 0: ") + value;
                return false;
            }
        } else if (name == "--loading-frames") {
            if (!parseInt(value, 1, 100000, options.loadingFrames)) {
                error = std::string("--loading-frames wants a whole number above 0: ") + value;
                return false;
            }
        } else if (name == "--states") {
            options.statesFile = value;
        } else if (name == "--dump-every") {
            if (!parseInt(value, 1, 1000000, options.dumpEvery)) {
                error = std::string("--dump-every wants a whole number above 0: ") + value;
                return false;
            }
        } else if (name == "--dump-changes") {
            options.dumpDir = value;
        } else {
            error = "unknown option: " + name;
            return false;
        }
    }
    return true;
}

std::string siblingPath(const std::string& video, const char* suffix) {
    const std::string ext = ".mp4";
    std::string stem = video;
    // "show.mp4" with ".sheet.png" gives "show.sheet.png", while "show.avi" keeps its ending and
    // gives "show.avi.sheet.png". The size test keeps the subtraction from wrapping and leaves a
    // bare ".mp4" whole. The match is case-sensitive.
    if (stem.size() > ext.size() && stem.compare(stem.size() - ext.size(), ext.size(), ext) == 0)
        stem.resize(stem.size() - ext.size());
    return stem + suffix;
}

}  // namespace record
