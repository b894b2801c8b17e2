// app/reshape.h -- the GLUT reshape callback, which owns the projection, and its aspect rule.
//
// onReshape (reshape_gl.cpp): main thread, GL. projectionAspect (reshape.cpp): no GL.
#pragma once

// Stores the window size, sets the viewport and the projection of the screen shown now.
void onReshape(int width, int height);
// Aspect handed to the projection for a window of width x height (height > 0).
double projectionAspect(int width, int height);
