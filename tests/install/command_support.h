// tests/install/command_support.h -- shell commands for the install and package tests: a command's
// status and output, and the build installed into a scratch prefix.
#pragma once
#include <string>
#include <vector>

namespace installtest {

struct CommandRun {
    int status = -1; // the exit status; -1 when the command was killed, hung or could not run
    std::string out; // standard output
    std::string err; // standard error
};

// Runs `command` with /bin/sh in the directory `workDir`, for at most `seconds`; its output goes
// through files named after `name` in `logDir` (never into `workDir`).
CommandRun runCommand(const std::string &command, const std::string &workDir, const std::string &logDir,
                      const std::string &name, int seconds = 120);

// `text` in single quotes for the shell.
std::string shellQuoted(const std::string &text);

// cmake --install of the build into `prefix`, its output kept in `logDir`; false with that output in `log`.
bool installBuild(const std::string &prefix, const std::string &logDir, std::string &log);

// The lines of `text`, without their newlines.
std::vector<std::string> lines(const std::string &text);

} // namespace installtest
