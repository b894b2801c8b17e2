// assets/vec3_math.h -- the five Vec3 operations as inline code, for the hot loops of the model reader.
//
// Each component is computed in double precision and rounded to float when stored; divide and
// normalize multiply by a reciprocal computed in double. A file that inlines these must be built so
// that every one of those roundings happens (no SLP vectorisation, no contraction into fused
// multiply-adds): the normals are compared bit for bit with the plain per-vertex loop.
#pragma once
#include <cmath>

#include "assets/model3ds.h"

namespace vecmath {

inline Vec3 difference(Vec3 a, Vec3 b) {
    return {static_cast<float>(static_cast<double>(a.x) - b.x), static_cast<float>(static_cast<double>(a.y) - b.y),
            static_cast<float>(static_cast<double>(a.z) - b.z)};
}

inline Vec3 sum(Vec3 a, Vec3 b) {
    return {static_cast<float>(static_cast<double>(a.x) + b.x), static_cast<float>(static_cast<double>(a.y) + b.y),
            static_cast<float>(static_cast<double>(a.z) + b.z)};
}

inline Vec3 divide(Vec3 v, float s) {
    const double r = 1.0 / static_cast<double>(s);
    return {static_cast<float>(v.x * r), static_cast<float>(v.y * r), static_cast<float>(v.z * r)};
}

inline Vec3 cross(Vec3 a, Vec3 b) {
    const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    return {static_cast<float>(ay * bz - az * by), static_cast<float>(az * bx - ax * bz),
            static_cast<float>(ax * by - ay * bx)};
}

inline Vec3 normalize(Vec3 v) {
    const double x = v.x, y = v.y, z = v.z;
    const double r = 1.0 / std::sqrt(x * x + y * y + z * z);
    return {static_cast<float>(x * r), static_cast<float>(y * r), static_cast<float>(z * r)};
}

}  // namespace vecmath
