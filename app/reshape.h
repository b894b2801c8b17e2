// app/reshape.h -- a new window size, which owns the projection, and its aspect rule.
//
// applyWindowSize (reshape_gl.cpp), which the front door's show::resize calls: main thread, GL.
// projectionAspect (reshape.cpp): no GL.
#pragma once

// Stores the window size, sets the viewport and the projection of the screen shown now.
void applyWindowSize(int width, int height);
// Aspect handed to the projection for a window of width x height (height > 0).
double projectionAspect(int width, int height);
