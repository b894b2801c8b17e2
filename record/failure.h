// record/failure.h -- a recording that fails leaves nothing that looks finished, and says why.
//
// The recorder succeeds only at the show's own end (the end screen's exit with status 0) and at
// the end of --length. Every other ending goes through here, wherever it comes from: the
// recorder's own checks, the show's exit with an error (an unreadable picture), GLUT's fatal
// errors, the X server going away, a fatal signal. Each stops ffmpeg, removes the partial files
// and writes one line on standard error that says why, quotes the show's last error line and names
// the file that holds the show's own output.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace record {

// The one line: "teaser_record: the recording failed: <reason>[; the show's last error line:
// "<line>"]; the show's output: <console>" (the part about the console only when there is one).
std::string failureLine(const std::string &reason, const std::string &lastError,
                        const std::string &consolePath);

// What a failure cleans up: the partial files (removed, whether they exist yet or not) and the
// file with the show's output. Main thread, once the recording's paths are known.
void prepareFailure(const std::vector<std::string> &partialFiles, const std::string &consolePath);
// The ffmpeg process to stop on a failure (-1: none).
void setEncoderProcess(pid_t encoder);
// From now on the show's error report lines are kept, so that a failure can quote the last one.
void keepShowErrors();
// The show's last error line seen so far (without its newline), or empty.
std::string lastShowError();

// Stops ffmpeg, removes the partial files, writes the line and ends the process with status 1,
// past every exit handler (they may wait on what just failed). Main thread or any thread that
// found the failure; never returns.
[[noreturn]] void failRecording(const std::string &reason);
// The same from a fatal signal's handler, which then ends the process by its signal: only calls
// that are safe there.
void cleanUpAfterSignal(int signal);

} // namespace record
