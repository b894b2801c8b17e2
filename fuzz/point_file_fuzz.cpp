// fuzz/point_file_fuzz.cpp -- the point file reader on any text, then a path built and walked from it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "paths/path_curve.h"
#include "paths/point_file.h"

namespace {

constexpr int fuzzSamples = 50;
// Keeps the reads of every point and sample from being optimised away.
volatile double sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PathPoint* points = nullptr;
    const int count = loadPathPointsFromText(reinterpret_cast<const char*>(data), size, "fuzz.ase", points);
    // The result is the number of points in the array, which always exists.
    if (count < 0 || !points)
        abort();
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += points[i].x + points[i].y + points[i].z;
    PathCurve path(count, points, fuzzSamples, Linear, 0, 0);
    delete[] points;
    // Any index, also outside the path, must leave the walk inside the arrays.
    int start = 0;
    if (size >= sizeof start)
        memcpy(&start, data, sizeof start);
    path.setCurrent(start);
    PathPoint position{};
    double a = 0, b = 0, c = 0;
    int index = 0;
    for (int i = 0; i < 2 * fuzzSamples; ++i) {
        path.step(position, &a, &b, &c, (i & 1) != 0, i > fuzzSamples, &index);
        if (index < 0 || index >= path.sampleCount)
            abort();
        sum += position.x + a + b + c;
    }
    sink = sum;
    return 0;
}
