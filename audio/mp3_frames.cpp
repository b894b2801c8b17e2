// audio/mp3_frames.cpp -- walks the frame headers of an MPEG audio stream to find where it is cut.
#include "audio/mp3_frames.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_read.h"

namespace {

// kbps by bit-rate index 1..14: MPEG-1 layers I, II, III, then MPEG-2 and 2.5 layer I, layers II and III.
constexpr int bitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int mpeg1Rates[3] = {44100, 48000, 32000};

struct FrameHeader {
    size_t length = 0;  // bytes, header included
    int samples = 0;    // per channel
    int sampleRate = 0;
};

// The frame whose header starts at p (4 bytes); false for anything else, free format included.
bool readHeader(const unsigned char* p, FrameHeader& frame) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = 4 - ((p[1] >> 1) & 3);  // 4 for the reserved value 0
    const int rateIndex = p[2] >> 4;
    const int frequencyIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 4 || rateIndex == 0 || rateIndex == 15 || frequencyIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitRate = bitRates[table][rateIndex] * 1000L;
    frame.sampleRate = mpeg1Rates[frequencyIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    if (layer == 1) {
        frame.samples = 384;
        frame.length = static_cast<size_t>((12 * bitRate / frame.sampleRate + padding) * 4);
    } else {
        frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
        const long perSlot = frame.samples / 8;  // 144 or 72
        frame.length = static_cast<size_t>(perSlot * bitRate / frame.sampleRate + padding);
    }
    return frame.length >= 4;
}

size_t id3v2Length(const unsigned char* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0)
        return 0;
    size_t length = 10;
    for (int i = 6; i < 10; ++i)
        length += static_cast<size_t>(data[i] & 0x7F) << (7 * (9 - i));
    if (data[5] & 0x10)
        length += 10;  // footer
    return length;
}

}  // namespace

Mp3Walk walkMp3Frames(const unsigned char* data, size_t size) {
    Mp3Walk walk;
    size_t at = id3v2Length(data, size);
    while (at < size) {
        const size_t left = size - at;
        if (left == 128 && std::memcmp(data + at, "TAG", 3) == 0)
            break;  // ID3v1 at the end
        if (left < 4) {
            // A frame header cut short: the sync byte and as much of the rest as there is.
            walk.cut = data[at] == 0xFF && (left == 1 || (data[at + 1] & 0xE0) == 0xE0);
            walk.cutFrameStart = at;
            walk.cutFrameHas = left;
            break;
        }
        FrameHeader frame;
        if (!readHeader(data + at, frame))
            break;
        if (walk.sampleRate == 0)
            walk.sampleRate = frame.sampleRate;
        if (frame.length > left) {
            walk.cut = true;
            walk.cutFrameStart = at;
            walk.cutFrameHas = left;
            walk.cutFrameLength = frame.length;
            break;
        }
        ++walk.frames;
        walk.samples += frame.samples;
        at += frame.length;
    }
    return walk;
}

std::string mp3CutText(const Mp3Walk& walk) {
    if (!walk.cut)
        return {};
    const double seconds = walk.sampleRate > 0 ? double(walk.samples) / walk.sampleRate : 0.0;
    char text[200];
    if (walk.cutFrameLength > 0)
        std::snprintf(text, sizeof text,
                      "the file ends inside frame %d of its MP3 stream (%zu of its %zu bytes): the music stops "
                      "after %.1f s",
                      walk.frames + 1, walk.cutFrameHas, walk.cutFrameLength, seconds);
    else
        std::snprintf(text, sizeof text,
                      "the file ends inside the header of frame %d of its MP3 stream: the music stops after %.1f s",
                      walk.frames + 1, seconds);
    return text;
}

std::string mp3FileCutText(const char* path) {
    platform::FileBytes bytes;
    if (!platform::readWholeFile(path, bytes))
        return {};
    return mp3CutText(walkMp3Frames(bytes.data(), bytes.size()));
}
