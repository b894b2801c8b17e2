// app/keyboard.h -- a key press and the key table: toggles, screen changes, the drive restart.
//
// Main thread only. pressKey (keyboard_gl.cpp), which the front door's show::key calls, hands in the
// effects that need the window's GL context, so the table itself (keyboard.cpp) runs in tests
// without one.
#pragma once

// One key press with its GL effects: the key table with them.
void pressKey(unsigned char key);

struct KeyActions {
    void (*leaveDrive)();            // Escape, before the screen changes to End
    void (*setFaceCulling)(bool on); // b, with the new value of cullBackFaces
    void (*adjustBlur)();            // l: whatever the program's blur variant steps
};

// One key press. Letters act the same in either case; keys not in the table are ignored.
// Keys that act on scene objects (m, and d during a started drive) are ignored until the loader
// thread has been seen to end.
void handleKey(unsigned char key, const KeyActions& actions);

// Key d during a started drive: the script from its start, the street paths where they are.
// Ignored until the scene objects exist.
void restartDrive();

// True when the scene objects exist and may be read: on the drive, or on an end screen once the
// loader thread has ended. Never blocks.
bool sceneObjectsReady();
