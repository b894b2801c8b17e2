// platform/sound_format.cpp -- which sound files the sound layer decodes, told by their first bytes.
#include <cstring>

#include "platform/fsound.h"

// The formats the decoders behind Mix_LoadWAV understand, told by their first bytes, so that a file
// of some other kind is reported as an unknown format rather than as a broken sound file.
bool soundFileFormatKnown(const unsigned char* head, size_t size) {
    auto startsWith = [&](const char* magic, size_t at = 0) {
        size_t length = std::strlen(magic);
        return size >= at + length && std::memcmp(head + at, magic, length) == 0;
    };
    if (startsWith("RIFF") && startsWith("WAVE", 8))
        return true;
    if (startsWith("FORM") || startsWith("OggS") || startsWith("fLaC") || startsWith("ID3") ||
        startsWith("Creative Voice File"))
        return true;
    // An MPEG audio frame header: 11 sync bits, then a layer other than the reserved 00.
    return size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0;
}
