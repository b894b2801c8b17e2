// app/gl_setup.h -- the three GL state sets: title screen, drive, end screen.
//
// Main thread only, with the window's GL context current.
#pragma once

// Music start, the title light and screen, the title GL state. Once, after the window exists.
void initApplication();
// The drive's GL state and light; on the frame that has seen loading end.
void setupDriveGlState();
// Escape: the screen light, a fresh end screen (replacing an earlier one), the end GL state.
void leaveDrive();
