// tools/pack/text_models.h -- the eleven 3D texts under models/schrift/ and where they rest.
//
// A text model is drawn at eye-space (0, 0, -50) + its position, scaled by 0.2; at that depth the
// view spans -50..50 in x and y. Each word is placed inside its model so that, at the position
// where its fly-in stops, the screens read as centred lines.
#pragma once
#include <cstdint>

#include "tools/pack/pack.h"

namespace pack {

constexpr double textEyeDepth = -50;  // eye-space z of a text model's origin
constexpr double textScale = 0.2;     // model units to eye units

struct TextFlyIn {
    double startX, startY;
    double endX, endY;
    int steps;
};

// Where a fly-in stops: its last sample, one step short of the target.
constexpr double restingCoordinate(double start, double end, int steps) {
    return start + (end - start) * (steps - 1) / steps;
}

struct TextModelEntry {
    const char* file;  // under models/schrift/
    const char* text;  // what it shows
    TextFlyIn flyIn;   // as the title and end screens fly it in (eye units)
    double emSize;     // eye units per em
    uint8_t front[3];  // colour of the letters' faces
    uint8_t side[3];   // colour of their walls, darker so the depth reads
};

constexpr int textModelCount = 11;
extern const TextModelEntry textModelTable[textModelCount];

}  // namespace pack
