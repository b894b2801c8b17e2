// bench/startup_probe.cpp -- times a program from its start to its first swapped frame, and to
// its music playing.
//
// usage: startup_probe [--music] SHIM PROGRAM [ARGS...]. Starts PROGRAM with SHIM (first_swap_shim)
// preloaded, "n" on its standard input (the show's full-screen question) and its output discarded,
// and prints "startup_ms <ms>": from just before the start to the end of its first swap, after which
// the shim ends it. With --music the program runs on until its music plays as well (the decoded
// music started on its channel), and "music_ms <ms>" follows, from the same start. Prints
// "peak_rss_kb <kB>" of the program as well. A program that has not got that far after a minute is
// ended, and the probe fails.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

long long nowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The shim's times ("swap <ns>", "music <ns>") until those wanted have come, the program has ended
// or `deadlineNs` has passed. -1 for a time that did not come.
struct Times {
    long long swap = -1;
    long long music = -1;
};

Times readTimes(int fd, bool wantMusic, long long deadlineNs) {
    Times times;
    std::string text;
    char buffer[256];
    while (times.swap < 0 || (wantMusic && times.music < 0)) {
        const long long left = deadlineNs - nowNs();
        if (left <= 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left / 1000000 + 1)) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;  // the program (and anything it started) has ended
        text.append(buffer, static_cast<size_t>(n));
        std::istringstream lines(text.substr(0, text.rfind('\n') + 1));  // whole lines only
        std::string what;
        long long ns = 0;
        while (lines >> what >> ns)
            (what == "swap" ? times.swap : times.music) = ns;
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const bool wantMusic = argc > 1 && std::strcmp(argv[1], "--music") == 0;
    if (wantMusic) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe [--music] SHIM PROGRAM [ARGS...]\n");
        return 2;
    }
    int times[2], input[2];
    if (pipe(times) != 0 || pipe(input) != 0) {
        std::perror("startup_probe: pipe");
        return 1;
    }
    const long long start = nowNs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startup_probe: fork");
        return 1;
    }
    if (child == 0) {
        close(times[0]);
        close(input[1]);
        dup2(input[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("LD_PRELOAD", argv[1], 1);
        setenv("STARTUP_PROBE_FD", std::to_string(times[1]).c_str(), 1);
        if (wantMusic)
            setenv("STARTUP_PROBE_MUSIC", "1", 1);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    close(times[1]);
    close(input[0]);
    if (write(input[1], "n\n", 2) != 2)
        std::fprintf(stderr, "startup_probe: cannot answer the program's question\n");
    close(input[1]);
    constexpr long long limitNs = 60LL * 1000000000LL;
    const Times seen = readTimes(times[0], wantMusic, start + limitNs);
    const bool complete = seen.swap >= 0 && (!wantMusic || seen.music >= 0);
    if (!complete)
        kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (seen.swap < 0) {
        std::fprintf(stderr, "startup_probe: %s swapped no frame (status %d)\n", argv[2], status);
        return 1;
    }
    if (!complete) {
        std::fprintf(stderr, "startup_probe: %s started no music within %lld s\n", argv[2], limitNs / 1000000000LL);
        return 1;
    }
    std::printf("startup_ms %.3f\n", (seen.swap - start) / 1e6);
    if (wantMusic)
        std::printf("music_ms %.3f\n", (seen.music - start) / 1e6);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    return 0;
}
