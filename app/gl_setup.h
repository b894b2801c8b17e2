// app/gl_setup.h -- the GL state sets: the screens' (title and end), the drive's, and Escape's
// change from the one to the other. The set-up that starts the show is initApplication
// (app/show_gl.cpp).
//
// Main thread only, with the window's GL context current.
#pragma once

// The title and end screens' smooth shading and light (replacing the one before), placed in eye
// coordinates: the caller has the modelview matrix at the identity.
void setScreenLight();
// The title and end screens' GL state: flat, unlit, textured.
void setScreenGlState();
// The drive's GL state and light; on the frame that has seen loading end.
void setupDriveGlState();
// Escape: the screen light, a fresh end screen (replacing an earlier one), the end GL state.
void leaveDrive();
