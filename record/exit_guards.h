// record/exit_guards.h -- every way the process can end during a recording leads either to the
// finished video or to a failure that says why (record/failure.h).
//
// Main thread. The show ends the process itself, through platform::exitProcess: with status 0
// after the end screen's hold, which finishes the recording; with any other status, which fails
// it. GLUT's fatal errors, the X server going away and any other exit (a library's) fail it too.
#pragma once

namespace record {

// Before glutInit. `finishRecording` runs when the show ends itself at its end screen.
void guardExits(void (*finishRecording)());
// After glutInit (freeglut would otherwise keep Xlib's handler, which exits without a word).
void guardXConnection();
// The recording has ended one way or the other: exits are no longer watched.
void exitsSettled();

} // namespace record
