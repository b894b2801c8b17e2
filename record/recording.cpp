// record/recording.cpp -- the recording's files, its per-frame bookkeeping and its finishing steps.
#include "record/recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "play/frame_clock.h"
#include "record/failure.h"
#include "record/frame_pictures.h"
#include "record/subprocess.h"

namespace record {

namespace {

constexpr int sheetColumns = 4;
constexpr size_t sheetFrames = 16;
constexpr int progressEveryFrames = 30;

bool writable(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fclose(f);
    std::remove(path.c_str());
    return true;
}

// The contact sheet's stages leave out the blinking and the alternating loading texts.
bool sameSheetStage(const show::Frame &a, const show::Frame &b) {
    return a.stage == b.stage && a.moved == b.moved && a.panning == b.panning && a.shadows == b.shadows &&
           a.blur == b.blur && a.sky == b.sky && a.terrain == b.terrain;
}

std::string statusWord(const char *text) {
    if (!text)
        return "-";
    std::string word = text;
    std::replace(word.begin(), word.end(), ' ', '_');
    return word;
}

bool sameText(const char *a, const char *b) { return a == b || (a && b && std::string(a) == b); }

bool isFolder(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One file that publishing gives its name, and what it replaces: the previous recording's file
// under that name is moved aside (to `kept`) first, so that a later failure can put it back.
struct Published {
    std::string part, name, kept;
    bool replaced = false; // the previous file was moved to `kept`
    bool named = false;    // `part` has been renamed to `name`
};

// Puts every file back as it was before publishing began: the new files under their final names
// go, the previous recording's come back. Best effort: it runs on the way to a failure.
void undoPublishing(std::vector<Published> &files) {
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (it->named && !it->replaced)
            std::remove(it->name.c_str());
        if (it->replaced)
            std::rename(it->kept.c_str(), it->name.c_str()); // over the new file, if it got there
    }
}

// Gives each part its final name, in order, as one step: either all of them get their names and
// replace the previous recording's files, or none does and the previous files stay as they were.
bool publish(std::vector<Published> files, std::string &error) {
    for (Published &f : files) {
        // A folder in the way is left alone; the rename below fails on it.
        struct stat st;
        if (lstat(f.name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            std::remove(f.kept.c_str()); // left by a recorder that died while publishing
            if (std::rename(f.name.c_str(), f.kept.c_str()) != 0) {
                undoPublishing(files);
                error = "cannot move the previous " + f.name + " aside";
                return false;
            }
            f.replaced = true;
        }
        if (std::rename(f.part.c_str(), f.name.c_str()) != 0) {
            undoPublishing(files);
            error = "cannot rename " + f.part + " to " + f.name;
            return false;
        }
        f.named = true;
    }
    for (const Published &f : files)
        if (f.replaced)
            std::remove(f.kept.c_str());
    return true;
}

} // namespace

RecordingFiles::RecordingFiles(const std::string &videoPath)
    : video(videoPath), videoPart(videoPath + ".part"), silentVideo(videoPath + ".video.part"),
      wav(videoPath + ".sound.part.wav"), sheet(siblingPath(videoPath, ".sheet.png")),
      sheetPart(siblingPath(videoPath, ".sheet.png") + ".part.png"),
      hashes(siblingPath(videoPath, ".hashes.txt")),
      hashesPart(siblingPath(videoPath, ".hashes.txt") + ".part"),
      console(siblingPath(videoPath, ".console.txt")) {}

std::vector<std::string> RecordingFiles::partial() const {
    return {videoPart, silentVideo, wav, sheetPart, hashesPart};
}

std::string stateLine(uint64_t frame, uint32_t ms, const show::Frame &s, int sheetStage) {
    char line[256];
    std::snprintf(line, sizeof line, "%llu %u %s %d %d %d %s %d %d %d %d %d %d %d %d\n",
                  static_cast<unsigned long long>(frame), ms, show::stageName(s.stage), s.moved,
                  s.loadingText, s.handOff, statusWord(s.statusText).c_str(), s.panning, s.leadParked,
                  s.secondParked, s.shadows, s.blur, s.sky, s.terrain, sheetStage);
    return line;
}

bool sameFacts(const show::Frame &a, const show::Frame &b) {
    return sameSheetStage(a, b) && a.loadingText == b.loadingText && a.handOff == b.handOff &&
           sameText(a.statusText, b.statusText) && a.leadParked == b.leadParked &&
           a.secondParked == b.secondParked;
}

Recording::Recording(const Options &opts, uint64_t expected)
    : files(opts.video), options(opts), expectedFrames(expected) {
    // The previous recording's files under the final names stay untouched until this one is
    // published: only the partial files are probed here.
    for (const std::string *p : {&files.videoPart, &files.sheetPart, &files.hashesPart, &files.console})
        if (!writable(*p))
            failRecording("cannot write " + *p + " (is the folder there and writable?)");
    for (const std::string *p : {&files.video, &files.sheet, &files.hashes})
        if (isFolder(*p))
            failRecording("cannot write " + *p + ": a folder is in the way");
    prepareFailure(files.partial(), files.console);
    if (!options.statesFile.empty() && !(states = std::fopen(options.statesFile.c_str(), "w")))
        failRecording("cannot write " + options.statesFile);
    if (!options.dumpDir.empty()) {
        mkdir(options.dumpDir.c_str(), 0777);
        if (!writable(options.dumpDir + "/.probe"))
            failRecording("cannot write into " + options.dumpDir);
    }
    // The show's console output goes to a file, so the progress line stays readable.
    if (!std::freopen(files.console.c_str(), "w", stdout))
        failRecording("cannot write " + files.console);
    std::string error;
    if (!encoder.start({files.silentVideo, options.width, options.height, options.fps}, error))
        failRecording(error);
    setEncoderProcess(encoder.processId());
    started = std::chrono::steady_clock::now();
}

void Recording::takeMusic(const char *musicFile) {
    if (!decodeShowMusic(musicFile, music, musicNote))
        musicNote = " -- silent sound track: " + musicNote;
    else
        musicNote.clear();
}

void Recording::printProgress(bool last) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double rate = elapsed > 0 ? static_cast<double>(frameCount) / elapsed : 0;
    const uint64_t total = std::max(expectedFrames, frameCount);
    const double left = rate > 0 ? static_cast<double>(total - frameCount) / rate : 0;
    // On a terminal the line is rewritten in place; into a file or a pipe a line every tenth.
    static const bool terminal = isatty(STDERR_FILENO) == 1;
    const uint64_t tenth = std::max<uint64_t>(1, expectedFrames / 10);
    if (!terminal && !last && frameCount % tenth >= progressEveryFrames)
        return;
    std::fprintf(stderr, "%sframe %llu of ~%llu  %.1f fps  %d:%02d left%s", terminal ? "\r" : "",
                 static_cast<unsigned long long>(frameCount), static_cast<unsigned long long>(total), rate,
                 static_cast<int>(left) / 60, static_cast<int>(left) % 60, terminal && !last ? "   " : "\n");
}

void Recording::dumpFrame(uint64_t frame, const std::vector<uint8_t> &pixels) {
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%06llu.ppm", static_cast<unsigned long long>(frame));
    if (!writePpm(options.dumpDir + name, uprightPicture(pixels, options.width, options.height)))
        failRecording("cannot write pictures into " + options.dumpDir);
    lastDumped = frame;
}

void Recording::addFrame(const std::vector<uint8_t> &pixels, uint32_t ms, const show::Frame &shown) {
    const bool changed = !haveShown || !sameFacts(shown, lastShown);
    if (!haveShown || !sameSheetStage(shown, lastShown)) {
        stage = -1;
        for (size_t i = 0; i < stageKinds.size() && stage < 0; ++i)
            if (sameSheetStage(stageKinds[i], shown))
                stage = static_cast<int>(i);
        if (stage < 0) {
            stage = static_cast<int>(stageKinds.size());
            stageKinds.push_back(shown);
        }
        stageStart = frameCount;
    }
    const uint64_t thumbStride = static_cast<uint64_t>(std::max(1, options.fps / 2));
    if (frameCount == stageStart || (frameCount - stageStart) % thumbStride == 0) {
        const Picture full = uprightPicture(pixels, options.width, options.height);
        thumbs.push_back({frameCount, ms, stage,
                          shrink(full, options.width / sheetColumns, options.height / sheetColumns)});
    }
    if (!options.dumpDir.empty()) {
        const bool every =
            options.dumpEvery > 0 && frameCount % static_cast<uint64_t>(options.dumpEvery) == 0;
        // The frame before a change as well: a pair one frame apart shows what the change did.
        if (changed && frameCount > 0 && frameCount - 1 != lastDumped)
            dumpFrame(frameCount - 1, previous);
        if (changed || every)
            dumpFrame(frameCount, pixels);
        previous = pixels;
    }
    if (states)
        std::fputs(stateLine(frameCount, ms, shown, stage).c_str(), states);
    lastShown = shown;
    haveShown = true;
    if (!encoder.push(pixels)) {
        std::vector<uint64_t> hashes;
        std::string error;
        encoder.finish(hashes, error);
        failRecording("encoding failed: " + error);
    }
    ++frameCount;
    if (frameCount % progressEveryFrames == 0)
        printProgress(false);
}

bool Recording::writeHashes(const std::vector<uint64_t> &hashes, std::string &error) {
    FILE *f = std::fopen(files.hashesPart.c_str(), "w");
    if (!f) {
        error = "cannot write " + files.hashesPart;
        return false;
    }
    std::fprintf(f, "# frame milliseconds fnv1a64(rgb24, top row first) -- %dx%d at %d fps\n", options.width,
                 options.height, options.fps);
    for (size_t i = 0; i < hashes.size(); ++i)
        std::fprintf(f, "%zu %u %016llx\n", i, play::frameStartMs(i, options.fps),
                     static_cast<unsigned long long>(hashes[i]));
    if (std::fclose(f) != 0) {
        error = "cannot write " + files.hashesPart;
        return false;
    }
    return true;
}

bool Recording::writeSheet(std::string &error) {
    const std::vector<size_t> picked = pickSheetFrames(thumbs, sheetFrames);
    std::vector<const SheetFrame *> frames;
    for (size_t i : picked)
        frames.push_back(&thumbs[i]);
    const Picture sheet = composeSheet(frames, sheetColumns);
    Subprocess ffmpeg;
    const std::vector<std::string> argv = {"ffmpeg",
                                           "-hide_banner",
                                           "-loglevel",
                                           "error",
                                           "-y",
                                           "-f",
                                           "rawvideo",
                                           "-pix_fmt",
                                           "rgb24",
                                           "-video_size",
                                           std::to_string(sheet.width) + "x" + std::to_string(sheet.height),
                                           "-i",
                                           "-",
                                           "-frames:v",
                                           "1",
                                           files.sheetPart};
    if (!ffmpeg.start(argv, true, error))
        return false;
    const bool written = ffmpeg.write(sheet.rgb.data(), sheet.rgb.size());
    if (!ffmpeg.finish(error) || !written) {
        if (error.empty())
            error = "ffmpeg did not take the sheet";
        return false;
    }
    return true;
}

void Recording::finish() {
    printProgress(true);
    if (states)
        std::fclose(states);
    states = nullptr;
    std::vector<uint64_t> hashes;
    std::string error;
    if (!encoder.finish(hashes, error))
        failRecording("encoding failed: " + error);
    setEncoderProcess(-1);
    if (hashes.size() != frameCount)
        failRecording("the encoder took " + std::to_string(hashes.size()) + " of " +
                      std::to_string(frameCount) + " frames");
    // Exactly as long as the video: the frames' count over the frame rate, in sample frames.
    const uint64_t soundFrames =
        frameCount * static_cast<uint64_t>(music.rate) / static_cast<uint64_t>(options.fps);
    if (!writeLoopedWav(files.wav, music, soundFrames, error))
        failRecording(error);
    // -nostdin: ffmpeg would read keys from the recorder's input, and fail where that is a terminal
    // it may not read (a build in a background job).
    const std::vector<std::string> mux = {
        "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", files.silentVideo, "-i", files.wav,
        "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart",
        "-f", "mp4", files.videoPart};
    if (!runToEnd(mux, error))
        failRecording("adding the sound failed: " + error);
    std::remove(files.silentVideo.c_str());
    std::remove(files.wav.c_str());
    if (!writeHashes(hashes, error) || !writeSheet(error))
        failRecording(error);
    // Only when everything before has succeeded do the files get their names, the video last.
    if (!publish({{files.hashesPart, files.hashes, files.hashes + ".previous"},
                  {files.sheetPart, files.sheet, files.sheet + ".previous"},
                  {files.videoPart, files.video, files.video + ".previous"}},
                 error))
        failRecording(error);
    const double seconds = static_cast<double>(frameCount) / options.fps;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr,
                 "recorded %llu frames, %.2f s of video at %d fps in %.1f s (%.2f x its length)%s\n"
                 "video:  %s\nsheet:  %s\nhashes: %s\nconsole output of the show: %s\n",
                 static_cast<unsigned long long>(frameCount), seconds, options.fps, took, took / seconds,
                 musicNote.c_str(), files.video.c_str(), files.sheet.c_str(), files.hashes.c_str(),
                 files.console.c_str());
}

} // namespace record
