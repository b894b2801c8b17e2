// record/private_display.cpp -- fork and exec Xvfb, learn its display number through -displayfd.
#include "record/private_display.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace record {

namespace {

// Starts Xvfb as a child process and waits on a pipe for the display number it picks. The parent
// turns that number into a display name, which the private display puts into DISPLAY for the X
// clients opened later. This limit applies to each wait for data on the pipe, in milliseconds.
constexpr int startTimeoutMs = 30000;

}  // namespace

bool startXvfb(const std::vector<std::string>& arguments, XServer& server, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    // The whole command line before the fork: the child only closes, duplicates and executes.
    std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(fds[1])};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the exec.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The server goes with its starter: when its only client leaves (-terminate, where given),
        // or when the starter dies without leaving.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent process shows that case.
        if (getppid() != parent)
            _exit(1);
        // Only the read end is closed: the write end must stay open across the exec under the
        // number given in -displayfd.
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With the parent's copy of the write end closed, read returns 0 as soon as a failed child
    // exits, instead of poll waiting out the limit.
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, startTimeoutMs) > 0) {
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
        // The number may arrive in pieces; the newline marks it complete.
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(fds[0]);
    number.erase(std::remove_if(number.begin(), number.end(), [](char c) { return c < '0' || c > '9'; }),
                 number.end());
    if (number.empty()) {
        int status = 0;
        // Status 127 is what the child exits with when execvp fails.
        const bool gone = waitpid(pid, &status, WNOHANG) == pid;
        if (!gone)
            kill(pid, SIGTERM);
        error = gone && WIFEXITED(status) && WEXITSTATUS(status) == 127
                    ? "Xvfb not found: install it (Debian package xvfb)"
                    : "Xvfb did not start";
        return false;
    }
    server.pid = pid;
    server.display = ":" + number;
    return true;
}

void stopXvfb(XServer& server) {
    // The test matters: kill with the default pid of -1 would signal every process we may signal.
    // The reset below makes a second call harmless.
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    server = XServer{};
}

bool startPrivateDisplay(int width, int height, std::string& error) {
    // A 320x200 frame still gets a 640x480x24 screen.
    const std::string screen =
        std::to_string(std::max(width, 640)) + "x" + std::to_string(std::max(height, 480)) + "x24";
    XServer server;
    if (!startXvfb({"-screen", "0", screen, "+extension", "GLX", "-nolisten", "tcp", "-terminate"}, server, error))
        return false;
    // This must happen before glutInit, which opens the display named here.
    setenv("DISPLAY", server.display.c_str(), 1);
    return true;
}

}  // namespace record
