// actors/actor.cpp -- construction of a rider from its type code, and its tilt and spin per tick.
#include <string>
#include <utility>

#include "actors/actor.h"
#include "assets/show_files.h"
#include "assets/three_ds_loader.h"
#include "log/message_log.h"
#include "scenery/display_list.h"

namespace {

// Builds a rider's model once and then advances its motion tick by tick. Both constructors end in
// prepareModel, so neighbours, corner arrays and face planes are derived even from a model left
// empty by a wrong type code. After that, startTilt arms a counter that update moves up and back
// down, and tiltAngle turns that counter into degrees.
constexpr double fullTiltDegrees = 80;
constexpr int spinStepDegrees = 10;
constexpr int fullTurnDegrees = 360;
// The shortest tilt that rises and falls back; fewer ticks would rise forever (1) or divide by 0.
constexpr int shortestTilt = 2;

const char* modelFileOfType(int typeCode) {
    switch (typeCode) {
    case 1:
        return secondRiderModelFile;
    case 2:
        return leadRiderModelFile;
    default:
        return nullptr;
    }
}

}  // namespace

Actor::Actor(int typeCode) {
    const char* file = modelFileOfType(typeCode);
    if (!file) {
        reportError("plux", "wrong plux type");
    } else {
        const std::string path = modelPath(file);
        // A file that cannot be read leaves the model empty; the reader reports it itself.
        ThreeDsLoader loader;
        loader.Import3DS(model, path.c_str());
    }
    prepareModel();
}

Actor::Actor(Model3ds&& readyModel) : model(std::move(readyModel)) { prepareModel(); }

void Actor::prepareModel() {
    findNeighbours();
    buildCornerArrays(model);
    computeFacePlanes();
}

void Actor::update(float x, float y, float z, float newHeading) {
    position = {x, y, z};
    heading = newHeading;
    // Tested before the counter moves, so the tick that reaches 0 still counts as tilting and the
    // next one ends it. With tiltTicks 2 the counter runs 1, 2, 1, 0.
    if (tiltCounter == 0)
        tiltMode = NotTilting;
    if (tiltMode == TiltRising)
        ++tiltCounter;
    else if (tiltMode == TiltFalling)
        --tiltCounter;
    if (tiltCounter == tiltTicks)
        tiltMode = TiltFalling;
    // Wraps from 350 to 0, so the angle stays below a full turn.
    spinAngle = (spinAngle + spinStepDegrees) % fullTurnDegrees;
}

void Actor::startTilt(int ticks) {
    if (ticks < shortestTilt) {
        reportWarning("plux", "tilt shorter than 2 ticks, using 2");
        ticks = shortestTilt;
    }
    // A call during a running tilt restarts it from 1. Starting at 0 would make the next update
    // cancel it.
    tiltCounter = 1;
    tiltTicks = ticks;
    tiltMode = TiltRising;
}

// The double constant keeps the division fractional: counter 1 of 32 ticks gives 2.5 degrees.
double Actor::tiltAngle() const { return tiltCounter * fullTiltDegrees / tiltTicks; }

bool partIncludes(int part, int objectIndex) {
    switch (part) {
    case shadowPartObjectA:
        return objectIndex == spinningObjectA;
    case shadowPartObjectB:
        return objectIndex == spinningObjectB;
    case shadowPartBody:
        return objectIndex != spinningObjectA && objectIndex != spinningObjectB;
    default:
        return false;
    }
}

void transformPoint(const float matrix[16], const float point[4], float out[4]) {
    // Copied first so that out may be the same array as point.
    const float x = point[0], y = point[1], z = point[2], w = point[3];
    for (int row = 0; row < 4; ++row)
        out[row] = matrix[row] * x + matrix[4 + row] * y + matrix[8 + row] * z + matrix[12 + row] * w;
}
