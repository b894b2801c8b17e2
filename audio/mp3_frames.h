// audio/mp3_frames.h -- walks the frame headers of an MPEG audio stream to find where it is cut.
//
// The decoder plays a cut MP3 up to the cut without a word; the walk is how the show can say so.
// Pure: bytes in, facts out. Any thread.
#pragma once
#include <cstddef>
#include <string>

struct Mp3Walk {
    int frames = 0;             // whole frames, one after another from the first
    long long samples = 0;      // samples per channel in those frames
    int sampleRate = 0;         // Hz, of the first frame; 0 when no frame was found
    bool cut = false;           // the data ends inside a frame
    size_t cutFrameStart = 0;   // when cut: the byte where that frame starts
    size_t cutFrameHas = 0;     // when cut: the bytes of it the data holds
    size_t cutFrameLength = 0;  // when cut: the bytes its header says it has (0: the header is cut)
};

// Skips an ID3v2 tag at the start, follows frame after frame, and stops at an ID3v1 tag, at data
// that is no frame header, or at a free-format frame (whose length no header gives).
Mp3Walk walkMp3Frames(const unsigned char* data, size_t size);

// For a cut stream, what it means to a listener: "the file ends inside frame 1912 of its MP3 stream
// (210 of its 418 bytes): the music stops after 49.9 s". Empty when the stream is not cut.
std::string mp3CutText(const Mp3Walk& walk);

// The same for the file at `path`; empty when it is whole or cannot be read (its reader reports that).
std::string mp3FileCutText(const char* path);
