// record/recording.h -- what a recording writes: the video's frames, what each frame showed, and at
// the end the sound, the contact sheet and the hash list.
//
// Main thread (the encoder has a writer thread of its own). No GL: the frames arrive read back.
// Every failure here ends the recording through failRecording (record/failure.h).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/show.h"
#include "record/audio_track.h"
#include "record/contact_sheet.h"
#include "record/options.h"
#include "record/video_encoder.h"

namespace record {

// The files of one recording, all named after the video.
struct RecordingFiles {
    std::string video, videoPart, silentVideo, wav, sheet, sheetPart, hashes, hashesPart, console;
    explicit RecordingFiles(const std::string &videoPath);
    // What is removed when the recording fails: everything but the show's console output.
    std::vector<std::string> partial() const;
};

// One line of --states: what a frame showed. Fields separated by single spaces: frame, ms, the
// stage's name, moved (0/1), loading text (0, 1, 2), hand-off (0/1), the status text with its
// spaces as underscores or "-", panning, lead parked, second parked, shadows, blur, sky, terrain
// (0/1 each), the contact sheet's stage number.
std::string stateLine(uint64_t frame, uint32_t ms, const show::Frame &shown, int sheetStage);
// The same facts, for telling frames apart (equal facts, equal line but for frame and time).
bool sameFacts(const show::Frame &a, const show::Frame &b);

class Recording {
public:
    // Checks that every output can be written (without touching the previous recording's files
    // under the final names), opens the states file and the dump folder, sends the
    // show's standard output into the console file and starts ffmpeg. `expectedFrames`: for the
    // progress line only.
    Recording(const Options &options, uint64_t expectedFrames);
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;

    // The show's music as the sound track (decoded after the show has opened its sound layer).
    void takeMusic(const char *musicFile);
    // One frame of the video at `ms`: the picture read back (RGBA, bottom row first) and what it
    // showed.
    void addFrame(const std::vector<uint8_t> &bottomUpRgba, uint32_t ms, const show::Frame &shown);
    // The video's frame count so far.
    uint64_t frames() const { return frameCount; }
    // Waits for the encoder, lays the music under the video, writes the sheet and the hash list,
    // gives them and the video their names and says so on standard error. The names are given as
    // one step: the previous recording's files under them are replaced only here, all together,
    // and a rename that fails puts back those already replaced before the recording fails.
    void finish();

    const RecordingFiles files;

private:
    void printProgress(bool last);
    void dumpFrame(uint64_t frame, const std::vector<uint8_t> &pixels);
    bool writeHashes(const std::vector<uint64_t> &hashes, std::string &error);
    bool writeSheet(std::string &error);

    const Options options;
    const uint64_t expectedFrames;
    uint64_t frameCount = 0;
    VideoEncoder encoder;
    Pcm music;
    std::string musicNote;
    FILE *states = nullptr;
    // The contact sheet: one stage per kind of picture, however often the show comes back to it.
    std::vector<show::Frame> stageKinds;
    int stage = -1;
    uint64_t stageStart = 0;
    std::vector<SheetFrame> thumbs;
    show::Frame lastShown;
    bool haveShown = false;
    std::vector<uint8_t> previous; // the frame before, kept only for --dump-changes
    uint64_t lastDumped = UINT64_MAX;
    std::chrono::steady_clock::time_point started;
};

} // namespace record
