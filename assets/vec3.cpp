// assets/vec3.cpp -- the five Vec3 operations, each rounding to float where it stores a component.
#include "assets/vec3_math.h"

Vec3 vecDifference(Vec3 a, Vec3 b) { return vecmath::difference(a, b); }

Vec3 vecSum(Vec3 a, Vec3 b) { return vecmath::sum(a, b); }

Vec3 vecDivide(Vec3 v, float s) { return vecmath::divide(v, s); }

Vec3 vecCross(Vec3 a, Vec3 b) { return vecmath::cross(a, b); }

Vec3 vecNormalize(Vec3 v) { return vecmath::normalize(v); }
