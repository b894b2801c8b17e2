// assets/position_hash.h -- positions compared and hashed as floats compare, for matching edges.
//
// The actors' neighbour search and the terrain's ground sheet join faces whose edges meet at equal
// positions; both bring equal positions together by one hash. No OpenGL, any thread.
#pragma once
#include <cstdint>
#include <cstring>

#include "assets/model3ds.h"

namespace positionhash {

// Float equality as a bit pattern: +0 and -0 become one pattern. Callers exclude NaN.
inline uint32_t canonicalBits(float value) {
    if (value == 0.0f)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

inline bool samePosition(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Equal positions (as floats compare) hash alike.
inline uint64_t hashPosition(Vec3 v) {
    const uint64_t xy = (static_cast<uint64_t>(canonicalBits(v.x)) << 32) | canonicalBits(v.y);
    return mix(mix(xy) ^ canonicalBits(v.z));
}

// The same for both directions of travel along an edge.
inline uint64_t hashEdge(Vec3 a, Vec3 b) { return mix(hashPosition(a) + hashPosition(b)); }

}  // namespace positionhash
