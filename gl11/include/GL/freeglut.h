// gl11/include/GL/freeglut.h -- what the show's drawing code takes from GLUT, over OpenGL ES 3.
//
// The display mode bits (the programs' variant files name them), the buffer swap and the
// 18-pixel bitmap font of the overlay text. Windows, callbacks and the main loop belong to the
// driver, which on OpenGL ES is not GLUT (web/main_web.cpp).
#pragma once
#include "GL/gl.h"

#define GLUT_RGB 0
#define GLUT_RGBA 0
#define GLUT_SINGLE 0
#define GLUT_DOUBLE 2
#define GLUT_ACCUM 4
#define GLUT_ALPHA 8
#define GLUT_DEPTH 16
#define GLUT_STENCIL 32

// The font handle: only the 18-pixel Helvetica that the overlay uses.
#define GLUT_BITMAP_HELVETICA_18 ((void*)8)

#define glutSwapBuffers gl11_glutSwapBuffers
#define glutBitmapCharacter gl11_glutBitmapCharacter
