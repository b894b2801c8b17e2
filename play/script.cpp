// play/script.cpp -- reading the scripted viewer's text.
#include "play/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/show.h"

namespace play {

namespace {

constexpr double longestScriptSeconds = 24.0 * 3600.0;  // keeps every time inside 32-bit milliseconds

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// Times are for 60 frames a second, at which the drive ticks 20 times a second: the titles are in
// after 6.7 s, the synchronisation lasts about 18 s, the camera run 31 s and its wait 15 s. The
// recorder asks no full-screen question: its window always has the video's size.
const int wholeShowScriptFps = 60;
const char* const wholeShowScript =
    "# The whole show, as a viewer would watch it. Seconds from the start, then a key.\n"
    "7.5 d\n"          // the titles are in (6.7 s at 60 fps): load
    "13 d\n"           // a few seconds of the free loop: synchronise
    "85 s\n"           // after the restart (77.4 s), while the riders come close: the toggles
    "86 s\n"
    "87 p\n"
    "88 p\n"
    "89 h\n"
    "90 h\n"
    "91 t\n"
    "92 t\n"
    "93 Escape\n";    // the end screen flies in, holds five seconds and ends the show

int keyCodeForName(const std::string& name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        return c > ' ' && c < 127 ? c : -1;
    }
    const std::string lower = lowered(name);
    if (lower == "escape" || lower == "esc")
        return show::escapeKey;
    if (lower == "space")
        return ' ';
    return -1;
}

ScriptResult parseScript(const std::string& text) {
    ScriptResult result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    uint32_t previousMs = 0;
    auto fail = [&](const std::string& what) {
        result.keys.clear();
        result.error = "line " + std::to_string(number) + ": " + what;
        return result;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream fields(line);
        std::string time, name, extra;
        if (!(fields >> time) || time[0] == '#')
            continue;
        if (!(fields >> name))
            return fail("a time without a key: \"" + line + "\"");
        if (fields >> extra && extra[0] != '#')
            return fail("more than a time and a key: \"" + line + "\"");
        char* end = nullptr;
        const double seconds = std::strtod(time.c_str(), &end);
        if (end == time.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
            seconds > longestScriptSeconds)
            return fail("not a time in seconds: \"" + time + "\"");
        const int code = keyCodeForName(name);
        if (code < 0)
            return fail("unknown key name \"" + name + "\" (one character, Escape or Space)");
        const uint32_t atMs = static_cast<uint32_t>(std::llround(seconds * 1000.0));
        if (atMs < previousMs)
            return fail("time " + time + " lies before the line above");
        previousMs = atMs;
        result.keys.push_back({atMs, static_cast<unsigned char>(code)});
    }
    return result;
}

}  // namespace play
