// tests/support/stdout_capture.h -- sends standard output to a file while it lives.
//
// Redirects the descriptor, so every write reaches the file: printf, fwrite and writes made by
// other threads. Test thread only; not for nesting.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "tests/support/test_paths.h"

namespace testsupport {

class StdoutToFile {
public:
    explicit StdoutToFile(const std::string& file) : path(file) {
        std::cout.flush();
        fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
    }
    ~StdoutToFile() { restore(); }
    StdoutToFile(const StdoutToFile&) = delete;
    StdoutToFile& operator=(const StdoutToFile&) = delete;

    // Back to the real standard output; the file keeps what was written so far.
    void restore() {
        if (saved < 0)
            return;
        std::cout.flush();
        fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        saved = -1;
    }

    // Back to the real standard output; what was written to the file.
    std::string finish() {
        restore();
        return readFile(path);
    }

private:
    std::string path;
    int saved = -1;
};

}  // namespace testsupport
