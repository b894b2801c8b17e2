// record/failure.cpp -- stopping ffmpeg, removing the partial files, the one line.
#include "record/failure.h"

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "log/message_log.h"

namespace record {

namespace {

// Fixed buffers, so that a signal handler can use them without allocating.
constexpr size_t maxParts = 8;
constexpr size_t pathLimit = 4096;
constexpr size_t errorLimit = 512;

char partPaths[maxParts][pathLimit] = {};
size_t partCount = 0;
char consoleFile[pathLimit] = {};
// The show's last error report line, kept by the report sink under the report lock; a signal
// handler reads it without the lock and at worst quotes a line cut short.
char lastError[errorLimit] = {};
std::mutex lastErrorLock; // between the loader thread's reports and the main thread's failure
volatile pid_t encoderProcess = -1;

void copyBounded(char *to, size_t size, const char *from, size_t length) {
    const size_t n = length < size - 1 ? length : size - 1;
    memcpy(to, from, n);
    to[n] = '\0';
}

void keepErrorLine(const std::string &line, void *) {
    if (line.compare(0, 6, "Error ") != 0)
        return;
    size_t length = line.size();
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    std::lock_guard<std::mutex> hold(lastErrorLock);
    copyBounded(lastError, sizeof lastError, line.data(), length);
}

void writeAll(const char *text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDERR_FILENO, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}
void writeText(const char *text) { writeAll(text, strlen(text)); }

// Safe in a signal handler: kill, waitpid and unlink only.
void stopEncoderAndRemoveParts() {
    const pid_t encoder = encoderProcess;
    if (encoder > 0) {
        kill(encoder, SIGKILL);
        while (waitpid(encoder, nullptr, 0) < 0 && errno == EINTR) {
        }
        encoderProcess = -1;
    }
    for (size_t i = 0; i < partCount; ++i)
        unlink(partPaths[i]);
}

} // namespace

std::string failureLine(const std::string &reason, const std::string &lastErrorLine,
                        const std::string &consolePath) {
    std::string line = "teaser_record: the recording failed: " + reason;
    if (!lastErrorLine.empty())
        line += "; the show's last error line: \"" + lastErrorLine + "\"";
    if (!consolePath.empty())
        line += "; the show's output: " + consolePath;
    return line + "\n";
}

void prepareFailure(const std::vector<std::string> &partialFiles, const std::string &consolePath) {
    partCount = 0;
    for (const std::string &path : partialFiles)
        if (partCount < maxParts && path.size() < pathLimit)
            copyBounded(partPaths[partCount++], pathLimit, path.data(), path.size());
    copyBounded(consoleFile, sizeof consoleFile, consolePath.data(), consolePath.size());
}

void setEncoderProcess(pid_t encoder) { encoderProcess = encoder; }

void keepShowErrors() { setReportSink(keepErrorLine, nullptr); }

std::string lastShowError() {
    std::lock_guard<std::mutex> hold(lastErrorLock);
    return lastError;
}

void failRecording(const std::string &reason) {
    // Whatever the show printed so far belongs in its console file before the process goes.
    std::fflush(stdout);
    stopEncoderAndRemoveParts();
    const std::string line = failureLine(reason, lastShowError(), consoleFile);
    writeAll(line.data(), line.size());
    std::_Exit(EXIT_FAILURE);
}

void cleanUpAfterSignal(int signal) {
    stopEncoderAndRemoveParts();
    writeText("teaser_record: the recording failed: crashed (SIG");
    const char *name = sigabbrev_np(signal);
    writeText(name ? name : "?");
    writeText(")");
    if (lastError[0] != '\0') {
        writeText("; the show's last error line: \"");
        writeText(lastError);
        writeText("\"");
    }
    if (consoleFile[0] != '\0') {
        writeText("; the show's output: ");
        writeText(consoleFile);
    }
    writeText("\n");
}

} // namespace record
