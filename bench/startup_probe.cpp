// bench/startup_probe.cpp -- times a program from its start to its first swapped frame.
//
// usage: startup_probe SHIM PROGRAM [ARGS...]. Starts PROGRAM with SHIM (first_swap_shim) preloaded,
// "n" on its standard input (the show's full-screen question) and its output discarded, and prints
// "startup_ms <ms>": from just before the start to the end of its first swap, after which the shim
// ends it. Prints "peak_rss_kb <kB>" of the program as well.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long nowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHIM PROGRAM [ARGS...]\n", argv[0]);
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
        execv(argv[2], argv + 2);
        _exit(127);
    }
    close(times[1]);
    close(input[0]);
    if (write(input[1], "n\n", 2) != 2)
        std::fprintf(stderr, "startup_probe: cannot answer the program's question\n");
    close(input[1]);
    char line[64] = {};
    const ssize_t n = read(times[0], line, sizeof line - 1);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (n <= 0) {
        std::fprintf(stderr, "startup_probe: %s swapped no frame (status %d)\n", argv[2], status);
        return 1;
    }
    std::printf("startup_ms %.3f\n", (std::atoll(line) - start) / 1e6);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    return 0;
}
