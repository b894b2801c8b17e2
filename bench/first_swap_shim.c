/* bench/first_swap_shim.c -- preloaded into a program by startup_probe: writes the monotonic time
 * in nanoseconds of the program's first buffer swap ("swap <ns>") to the descriptor named by
 * STARTUP_PROBE_FD and ends the process. The swap itself goes through first, so the time is that
 * of a frame on its way to the window.
 *
 * With STARTUP_PROBE_MUSIC set it also waits for the music: the time SDL_mixer first starts a
 * sample on a channel ("music <ns>"), which the show's sound layer does when the music's decoding
 * has ended (the decoding runs on a thread of its own, so that call comes from there). The process
 * ends once it has both times, whichever came first. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* SDL_mixer's chunk, only passed on. The shim does not link SDL_mixer (nor include its headers,
 * which want SDL's include path): preloaded into the empty GLUT program it must load nothing more. */
typedef struct Mix_Chunk Mix_Chunk;

/* Each side marks its time as told only after writing it, and ends the process only when it sees
 * the other's told: so neither line is lost to an early end. */
static atomic_int swapSeen, swapTold;
static atomic_int musicSeen, musicTold;

/* Writes "<what> <now in ns>" to the probe; a probe that cannot be told ends the program at once. */
static void tell(const char* what) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = getenv("STARTUP_PROBE_FD");
    if (!fd)
        return;
    char line[64];
    const long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    const int n = snprintf(line, sizeof line, "%s %lld\n", what, ns);
    if (write(atoi(fd), line, (size_t)n) != n)
        _exit(3);
}

static int waitForMusic(void) { return getenv("STARTUP_PROBE_MUSIC") != NULL; }

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    void (*real)(Display*, GLXDrawable) = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (real)
        real(display, drawable);
    if (atomic_exchange(&swapSeen, 1))
        return;
    glXWaitGL();
    tell("swap");
    atomic_store(&swapTold, 1);
    if (!waitForMusic() || atomic_load(&musicTold))
        _exit(0);
}

/* The first sample started on a channel; the program ends there if its first frame was swapped. */
static int started(int channel) {
    if (channel >= 0 && waitForMusic() && !atomic_exchange(&musicSeen, 1)) {
        tell("music");
        atomic_store(&musicTold, 1);
        if (atomic_load(&swapTold))
            _exit(0);
    }
    return channel;
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    int (*real)(int, Mix_Chunk*, int) = (int (*)(int, Mix_Chunk*, int))dlsym(RTLD_NEXT, "Mix_PlayChannel");
    return started(real ? real(channel, chunk, loops) : -1);
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    int (*real)(int, Mix_Chunk*, int, int) =
        (int (*)(int, Mix_Chunk*, int, int))dlsym(RTLD_NEXT, "Mix_PlayChannelTimed");
    return started(real ? real(channel, chunk, loops, ticks) : -1);
}
