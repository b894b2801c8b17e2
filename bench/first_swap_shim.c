/* bench/first_swap_shim.c -- preloaded into a program by startup_probe: at the program's first
 * buffer swap, writes the monotonic time in nanoseconds to the descriptor named by
 * STARTUP_PROBE_FD and ends the process. The swap itself goes through first, so the time is
 * that of a frame on its way to the window. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    void (*real)(Display*, GLXDrawable) = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (real)
        real(display, drawable);
    glXWaitGL();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = getenv("STARTUP_PROBE_FD");
    if (fd) {
        char line[64];
        const int n = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        if (write(atoi(fd), line, (size_t)n) != n)
            _exit(3);
    }
    _exit(0);
}
