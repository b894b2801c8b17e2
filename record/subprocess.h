// record/subprocess.h -- a child program fed through a pipe to its standard input.
//
// Stands in for popen() without a shell, so that file names need no quoting and a missing program
// is told apart from a failing one. Main thread (or one writer thread at a time).
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace record {

class Subprocess {
public:
    Subprocess() = default;
    ~Subprocess();
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    // Starts argv[0] (looked up in PATH) with its standard input a pipe when `pipeInput` is set,
    // else /dev/null. False with `error` set when it cannot be started (not installed, say).
    bool start(const std::vector<std::string>& argv, bool pipeInput, std::string& error);
    // Writes all `size` bytes to the child's input. False when the child has gone (closed pipe).
    bool write(const void* data, size_t size);
    // Closes the input and waits; true when the child exited with status 0.
    bool finish(std::string& error);
    // The child's process id while it runs, else -1.
    pid_t processId() const { return pid; }

private:
    pid_t pid = -1;
    int input = -1;
    std::string name;
};

// Runs argv to its end with no input; true on exit status 0.
bool runToEnd(const std::vector<std::string>& argv, std::string& error);

}  // namespace record
