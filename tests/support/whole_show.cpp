// tests/support/whole_show.cpp -- the whole show recorded once by each recorder.
#include "tests/support/whole_show.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/test_paths.h"

namespace testsupport {

namespace {

// Which recorder made the recording: its size and change time, as one line.
std::string recorderStamp(const std::string& program) {
    namespace fs = std::filesystem;
    // The error_code overloads keep a missing recorder from throwing; it gets an empty stamp,
    // which the caller takes as unknown.
    std::error_code error;
    const auto size = fs::file_size(program, error);
    if (error)
        return {};
    const auto changed = fs::last_write_time(program, error);
    if (error)
        return {};
    return std::to_string(size) + " " + std::to_string(changed.time_since_epoch().count()) + "\n";
}

}  // namespace

WholeShowRecording wholeShowRecording(const std::string& recorder, bool fresh) {
    namespace fs = std::filesystem;
    WholeShowRecording r;
    r.dir = buildDir() + "/test-work/whole_show_" + recorder;
    const std::string program = buildDir() + "/" + recorder;
    const std::string stamp = recorderStamp(program);
    // An empty stamp must not count as a match: with no recorder and no recorder.txt both sides
    // would be empty, and an absent recording would pass as status 0.
    if (!fresh && !stamp.empty() && readFile(r.dir + "/recorder.txt") == stamp) {
        r.status = 0;
        r.output = readFile(r.dir + "/output.txt");
        return r;
    }
    std::error_code ignored;
    // This also removes the old recorder.txt, so a recording that fails or is broken off leaves no
    // stamp and the next call records again.
    fs::remove_all(r.dir, ignored);
    fs::create_directories(r.dir);
    // The recorder is started inside r.dir, so the asset folders are linked there to be found by
    // relative path.
    for (const char* folder : {"models", "sound", "fonts"})
        fs::create_symlink(fs::path(packDir()) / folder, fs::path(r.dir) / folder, ignored);
    const std::string command = "cd '" + r.dir + "' && SDL_AUDIODRIVER=dummy '" + program + "' --size " +
                                std::to_string(wholeShowWidth) + "x" + std::to_string(wholeShowHeight) + " --fps " +
                                std::to_string(wholeShowFps) +
                                " --out show.mp4 --states states.txt --dump-changes frames --dump-every 60"
                                " >output.txt 2>&1";
    const int status = std::system(command.c_str());
    // A wait status that is no normal exit becomes 128, so it can never be taken for success.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    r.output = readFile(r.dir + "/output.txt");
    // Only a whole recording is taken again.
    if (r.status == 0)
        writeFile(r.dir + "/recorder.txt", stamp);
    return r;
}

}  // namespace testsupport
