// screens/text_model.cpp -- the text model's fly-in: a straight two-point path walked once.
#include "screens/text_model.h"

#include "assets/three_ds_loader.h"
#include "scenery/display_list.h"

TextModel::~TextModel() = default;

void TextModel::prepare(const char* path, double sx, double sy, double sz, double ex, double ey, double ez,
                        int steps) {
    // An unreadable file leaves the model empty: the text still flies in, it just draws nothing.
    ThreeDsLoader loader;
    loader.Import3DS(model, path);

    startPoint = {static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)};
    endPoint = {static_cast<float>(ex), static_cast<float>(ey), static_cast<float>(ez)};
    stepCount = steps;
    position = startPoint;

    // The path is built from the stored floats, so the samples match what a caller sees in startPoint.
    const PathPoint ends[2] = {{startPoint.x, startPoint.y, startPoint.z},
                               {endPoint.x, endPoint.y, endPoint.z}};
    flightPath = std::make_unique<PathCurve>(2, ends, stepCount, Linear, 0, 0);
    animating = true;

    buildCornerArrays(model);
}

void TextModel::step() {
    if (!animating)
        return;
    PathPoint at{};
    int index = 0;
    // The walk holds at its last sample and answers false there: that step ends the fly-in.
    animating = flightPath->step(at, nullptr, nullptr, nullptr, false, true, &index);
    position = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
}
