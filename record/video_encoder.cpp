// record/video_encoder.cpp -- the writer thread and ffmpeg's command line.
#include "record/video_encoder.h"

#include <algorithm>
#include <cstring>

#include "record/frame_pictures.h"

namespace record {

namespace {

// Passes frames from the drawing thread to ffmpeg through a bounded queue and one writer thread.
// push() queues a picture, and writeFrames() takes pictures out in order, converts and hashes them
// and feeds the pipe. While that thread runs, `lock` guards the queue, the hashes and both flags,
// and `changed` wakes whichever side is waiting. finish() lets the queue drain, joins the thread
// and only then ends ffmpeg.
constexpr size_t framesInFlight = 4;  // enough to ride over a slow write, small enough for memory

}  // namespace

VideoEncoder::~VideoEncoder() {
    std::vector<uint64_t> ignoredHashes;
    std::string ignoredError;
    // Destroying a joinable std::thread would terminate the program.
    if (writer.joinable())
        finish(ignoredHashes, ignoredError);
}

bool VideoEncoder::start(const VideoSettings& wanted, std::string& error) {
    settings = wanted;
    const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
    const std::string rate = std::to_string(settings.fps);
    const std::vector<std::string> argv = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", size, "-framerate", rate, "-i", "-",
        "-an", "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
        "-r", rate, "-f", "mp4", settings.path};
    if (!ffmpeg.start(argv, true, error))
        return false;
    // Started last: the thread reads `settings` without the lock and needs ffmpeg's pipe open.
    writer = std::thread([this] { writeFrames(); });
    return true;
}

bool VideoEncoder::push(std::vector<uint8_t> bottomUpRgba) {
    std::unique_lock<std::mutex> guard(lock);
    // Testing `broken` too matters because a writer that has given up no longer empties the queue,
    // and a full one would block here forever.
    changed.wait(guard, [this] { return waiting.size() < framesInFlight || broken; });
    if (broken)
        return false;
    waiting.push_back(std::move(bottomUpRgba));
    changed.notify_all();
    return true;
}

void VideoEncoder::writeFrames() {
    const size_t row = static_cast<size_t>(settings.width) * 3;
    std::vector<uint8_t> upright;
    for (;;) {
        std::vector<uint8_t> frame;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [this] { return !waiting.empty() || closing; });
            // Empty here means `closing` is set; frames still queued at closing time are written
            // first.
            if (waiting.empty())
                return;
            // Moved out so that the slow conversion and write run without the lock; four frames
            // can wait while a fifth is being written.
            frame = std::move(waiting.front());
            waiting.pop_front();
            changed.notify_all();
        }
        upright.resize(static_cast<size_t>(settings.height) * row);
        // At 800x600, output row 0 comes from source row 599, at byte 599 * 800 * 4 = 1916800.
        for (int y = 0; y < settings.height; ++y)
            rgbaRowToRgb(frame.data() + static_cast<size_t>(settings.height - 1 - y) * settings.width * 4,
                         upright.data() + static_cast<size_t>(y) * row, settings.width);
        const uint64_t hash = frameHash(upright);
        const bool ok = ffmpeg.write(upright.data(), upright.size());
        std::lock_guard<std::mutex> guard(lock);
        written.push_back(hash);
        if (!ok) {
            broken = true;
            changed.notify_all();
            return;
        }
    }
}

bool VideoEncoder::finish(std::vector<uint64_t>& hashes, std::string& error) {
    {
        std::lock_guard<std::mutex> guard(lock);
        closing = true;
        changed.notify_all();
    }
    if (writer.joinable())
        writer.join();
    const bool wasBroken = broken;
    // Must follow the join, as it closes the pipe the writer uses.
    const bool ended = ffmpeg.finish(error);
    hashes = written;
    // ffmpeg can exit with status 0 after a failed write, and then Subprocess::finish() sets no
    // message.
    if (wasBroken && ended)
        error = "ffmpeg stopped reading frames";
    return ended && !wasBroken;
}

}  // namespace record
