// record/subprocess.cpp -- posix_spawnp with a pipe.
#include "record/subprocess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a child program through posix_spawnp, feeds it over an optional pipe and reaps it. start()
// sets pid and input, write() pushes bytes into the pipe, and finish() closes the pipe before it
// waits, since a child reading to end of input would otherwise never exit. The destructor goes
// through finish() too, so a started child is not left as a zombie.
extern char** environ;

namespace record {

Subprocess::~Subprocess() {
    std::string ignored;
    if (pid > 0)
        finish(ignored);
}

bool Subprocess::start(const std::vector<std::string>& argv, bool pipeInput, std::string& error) {
    name = argv.empty() ? std::string() : argv[0];
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child, except the copy dup2 puts on its standard
    // input. A child holding its own write end would never see end of input.
    if (pipeInput && pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeInput)
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawnp returns the error number instead of setting errno, so the messages below use
    // `result`.
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a read end, writing to a dead child would fill the pipe and block
    // instead of failing.
    if (pipeInput)
        close(fds[0]);
    if (result != 0) {
        pid = -1;
        if (pipeInput)
            close(fds[1]);
        error = result == ENOENT ? name + " not found: install it (Debian package " + name + ")"
                                 : "cannot start " + name + ": " + std::strerror(result);
        return false;
    }
    input = pipeInput ? fds[1] : -1;
    return true;
}

bool Subprocess::write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A pipe may take only part: if 65536 of 1440000 bytes go, the loop continues with
        // 1374464.
        const ssize_t written = ::write(input, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool Subprocess::finish(std::string& error) {
    if (input >= 0) {
        close(input);
        input = -1;
    }
    if (pid <= 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Cleared once reaped, because the system may reuse the id and the destructor must not wait
    // again.
    pid = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    error = name + (WIFEXITED(status) ? " failed with status " + std::to_string(WEXITSTATUS(status))
                                      : " was killed by signal " + std::to_string(WTERMSIG(status)));
    return false;
}

bool runToEnd(const std::vector<std::string>& argv, std::string& error) {
    Subprocess child;
    return child.start(argv, false, error) && child.finish(error);
}

}  // namespace record
