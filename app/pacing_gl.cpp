// app/pacing_gl.cpp -- the GLUT idle callback: music check, clock, report line, drive tick, redisplay.
//
// Main thread only.
#include <GL/freeglut.h>

#include <cstdio>

#include "app/drive.h"
#include "app/music_start.h"
#include "app/pacing.h"
#include "app/globals.h"
#include "platform/clock.h"

void onIdle() {
    checkMusicDecoding();
    // While paused the rule keeps no time, counts nothing and asks for no frame.
    const PacingResult pacing = advancePacing(platform::milliseconds());
    if (pacing.report) {
        printf("Current Frames Per Second: %d\n", framesPerSecond);
        // Whole lines at once for anyone reading the console through a pipe or a file.
        fflush(stdout);
    }
    if (pacing.tick)
        updateDrive(0);
    if (pacing.redisplay)
        glutPostRedisplay();
}
