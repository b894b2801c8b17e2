// gl11/include/GL/glu.h -- the GLU calls the show makes, over OpenGL ES 3 (gl11/api.h).
#pragma once
#include "GL/gl.h"

#define gluPerspective gl11_gluPerspective
#define gluLookAt gl11_gluLookAt
#define gluBuild2DMipmaps gl11_gluBuild2DMipmaps
