// play/script.h -- the scripted viewer: keys at times on the recorder's clock.
//
// A script is text, one key a line: a time in seconds from the show's start (decimal point
// allowed), white space, a key name. A key name is one printable character (letters as typed:
// d, D, s, ..., +, 0) or one of the names Escape (Esc) and Space. Blank lines and lines whose
// first non-blank character is # are skipped. Times must not decrease.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace play {

struct ScriptKey {
    uint32_t atMs;      // milliseconds from the show's start
    unsigned char key;  // as show::key takes it (show::escapeKey for Escape)
};

struct ScriptResult {
    std::vector<ScriptKey> keys;  // in time order
    std::string error;            // empty when the text was read; else "line N: what is wrong"
};

ScriptResult parseScript(const std::string& text);
// The key's code for a name of the script, or -1 when the name is not one.
int keyCodeForName(const std::string& name);

// The whole show: n, the titles, d, loading, the free loop, d, the synchronisation and the camera
// run to the script's own restart, a second each of s, p, h and t, Escape and the end screen.
extern const char* const wholeShowScript;
// The frame rate its times are for: the drive's pace follows the frame rate (a tick needs more
// than 1/30 s since the last), so at another rate the same times would fall elsewhere in the show.
extern const int wholeShowScriptFps;

}  // namespace play
