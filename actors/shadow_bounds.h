// actors/shadow_bounds.h -- the window rectangle that a rider's shadow volumes can touch above
// the ground.
//
// Pure math, no OpenGL. Matrices are column-major as GL keeps them (element [col * 4 + row]).
#pragma once
#include <vector>

#include "actors/actor.h"

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels, y up from the bottom row
};

struct VolumeView {
    double modelView[16];   // the volumes' model coordinates to eye coordinates
    double projection[16];  // eye to clip coordinates
    int viewport[4];        // x, y, width, height
    double floorPlane[4];   // in eye coordinates: a point p is kept where a*x + b*y + c*z + d >= 0
};

// The plane y = height of world coordinates, keeping what lies above it, in the eye coordinates
// of `view` (the world-to-eye matrix of the camera).
void worldFloorInEye(const double view[16], double height, double plane[4]);

// The smallest rectangle of whole pixels, widened by `padding` pixels on every side and kept
// within the viewport, that holds every point of the quads (each the planar quad a, b, bFar,
// aFar) on the kept side of the floor plane and in front of the eye. Returns false when that
// cannot be bounded (a part reaches behind the eye): then anything in the viewport may be touched.
// An empty result (width 0) means nothing above the floor is in view.
bool volumeBounds(const std::vector<ShadowQuad>& quads, const VolumeView& view, int padding, ScreenRect& out);

// The smallest rectangle holding both (an empty one adds nothing).
ScreenRect unite(const ScreenRect& a, const ScreenRect& b);

// GL, main thread (shadow_volumes_gl.cpp). Shadow volumes drawn after this are cut to the window
// rectangle of their parts above the world plane y = floorY (less a small margin), taken through
// the current model-view matrix, which must hold the camera's view. With the camera above the
// ground, what lies below its lowest point is hidden behind it and changes no stencil count, and
// most of a volume's fill lies there. Every pixel inside the rectangle is drawn as before.
void limitShadowVolumesToFloor(float floorY);
// The volumes run their whole length again.
void unlimitShadowVolumes();
// The rectangle that every volume drawn since limitShadowVolumesToFloor() stayed in (empty when
// none reached above the floor); false when they are not limited or one could not be bounded.
bool shadowVolumesTouched(ScreenRect& rect);
