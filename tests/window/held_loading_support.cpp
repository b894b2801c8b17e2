// tests/window/held_loading_support.cpp -- loading held on a named pipe in place of the camera path.
#include "tests/window/held_loading_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/support/test_paths.h"
#include "tests/window/window_support.h"

namespace windowtest {

namespace fs = std::filesystem;

// Swaps the show's models entry for links to the pack's files plus a named pipe, so a loader
// opening the camera path blocks there. waitForLoader must return true before release has a
// descriptor to send the saved bytes through.
HeldLoading::HeldLoading(const std::string& dir) {
    const fs::path models = fs::path(dir) / "models";
    // Removes a symbolic link itself, never its target; a non-empty directory here would throw.
    fs::remove(models);
    fs::create_directory(models);
    const fs::path pack = fs::path(testsupport::packDir()) / "models";
    for (const fs::directory_entry& entry : fs::directory_iterator(pack)) {
        if (entry.path().filename() != "cam.ASE")
            fs::create_symlink(entry.path(), models / entry.path().filename());
    }
    pipePath = (models / "cam.ASE").string();
    content = testsupport::readFile(testsupport::packDir() + "/models/cam.ASE");
    made = mkfifo(pipePath.c_str(), 0600) == 0 && !content.empty();
}

HeldLoading::~HeldLoading() { release(); }

bool HeldLoading::waitForLoader(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        // With no reader yet, a non-blocking open fails at once, so the deadline still holds.
        writer = open(pipePath.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            // Blocking again, so release waits when the pipe is full instead of stopping with the
            // content cut short.
            fcntl(writer, F_SETFL, fcntl(writer, F_GETFL) & ~O_NONBLOCK);
            return true;
        }
        sleepFor(0.01);
    }
    return false;
}

void HeldLoading::release() {
    if (writer < 0)
        return;
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = write(writer, content.data() + written, content.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // Closing gives the reader its end of file; -1 makes the destructor's later release a no-op.
    close(writer);
    writer = -1;
}

} // namespace windowtest
