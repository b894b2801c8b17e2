// record/video_encoder.h -- frames handed to ffmpeg through a pipe, on a thread of their own.
//
// push() runs on the main thread, which draws; the writer thread turns each frame the right way
// up and into RGB, hashes it and writes it to ffmpeg, which encodes in a process of its own. So drawing,
// writing and encoding run side by side.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "record/subprocess.h"

namespace record {

struct VideoSettings {
    std::string path;  // the MP4 written, H.264 in yuv420p, no sound
    int width = 800;
    int height = 600;
    int fps = 60;
};

class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool start(const VideoSettings& settings, std::string& error);
    // One frame as glReadPixels gives it: width * height * 4 bytes, RGBA, bottom row first (the
    // read-back format that costs the drawing thread least). Blocks while a few frames already
    // wait. False once ffmpeg has gone.
    bool push(std::vector<uint8_t> bottomUpRgba);
    // Waits for every frame to be written and ffmpeg to end; `hashes` gets one per frame, in
    // order, of the picture top row first.
    bool finish(std::vector<uint64_t>& hashes, std::string& error);
    // ffmpeg's process id while it runs, else -1: a failing recorder stops it before it removes
    // the video it was writing.
    pid_t processId() const { return ffmpeg.processId(); }

private:
    void writeFrames();

    VideoSettings settings;
    Subprocess ffmpeg;
    std::thread writer;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<uint8_t>> waiting;
    std::vector<uint64_t> written;
    bool closing = false;
    bool broken = false;
};

}  // namespace record
