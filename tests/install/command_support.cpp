// tests/install/command_support.cpp -- shell commands for the install and package tests.
#include "tests/install/command_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/test_paths.h"

namespace installtest {

// Within single quotes the shell takes characters literally, so just the quote itself needs care:
// it closes the string, adds an escaped quote and opens the string again. it's becomes 'it'\''s',
// and an empty text becomes '', still one argument.
std::string shellQuoted(const std::string &text) {
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

CommandRun runCommand(const std::string &command, const std::string &workDir, const std::string &logDir,
                      const std::string &name, int seconds) {
    // The shell opens these files after its cd, while readFile below runs in the test's own
    // directory, so logDir has to be an absolute path.
    const std::string out = logDir + "/" + name + ".out";
    const std::string err = logDir + "/" + name + ".err";
    // timeout ends a hung command with status 124 (137 after its KILL).
    const std::string line = "cd " + shellQuoted(workDir) + " && timeout -k 10 " + std::to_string(seconds) +
                             " sh -c " + shellQuoted(command) + " > " + shellQuoted(out) + " 2> " +
                             shellQuoted(err);
    CommandRun run;
    const int raw = std::system(line.c_str());
    // Other codes pass through, such as 127 for a command the shell can't find. A command that
    // itself exits with 124 or 137 is counted as hung, and status keeps its -1.
    if (raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) != 124 && WEXITSTATUS(raw) != 137)
        run.status = WEXITSTATUS(raw);
    run.out = testsupport::readFile(out);
    run.err = testsupport::readFile(err);
    return run;
}

bool installBuild(const std::string &prefix, const std::string &logDir, std::string &log) {
    const CommandRun run =
        runCommand(std::string(TEASER_CMAKE_COMMAND) + " --install " + shellQuoted(testsupport::buildDir()) +
                       " --prefix " + shellQuoted(prefix),
                   testsupport::buildDir(), logDir, "install", 300);
    log = run.out + run.err;
    return run.status == 0;
}

// A newline at the end adds no empty last line, but empty lines in between are kept; an empty text
// gives an empty vector.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

} // namespace installtest
