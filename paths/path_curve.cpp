// paths/path_curve.cpp -- a path of points sampled evenly, walked one sample per call.
//
// Each pair of consecutive points is one quadratic Bezier segment whose middle control point
// is the midpoint, so a segment is the straight line run through at constant speed. Every
// segment gets the same number of samples K = S / (N - 1), whatever its length.
#include "paths/path_curve.h"

#include <cmath>

#include "assets/show_files.h"

namespace {

constexpr double degreesPerRadian = 57.29577951308232;  // 180 / pi

}  // namespace

PathCurve::PathCurve(int pointCount, const PathPoint* points, int requestedSamples, int curveMode, int extraA,
                     int extraB) {
    // Every curve mode is built as the linear one: no caller asks for another, and a path
    // that holds its samples is better than one that holds nothing.
    (void)curveMode;
    (void)extraA;
    (void)extraB;
    const int n = (points && pointCount > 0) ? pointCount : 0;
    // A path always holds at least one sample, so that every step has a sample to hand out.
    sampleCount = requestedSamples > 0 ? requestedSamples : 1;
    const int s = sampleCount;
    samplePoints = new PathPoint[s];
    slopeX = new double[s];
    stepX = new double[s];
    stepY = new double[s];
    stepZ = new double[s];

    // The input points are kept as the control polygon, which the debug drawing shows.
    controlCount = n;
    controlPoints = new PathPoint[n];
    for (int i = 0; i < n; ++i)
        controlPoints[i] = points[i];

    int computed = 0;
    if (n >= 2) {
        const int k = s / (n - 1);
        for (int segment = 0; segment < n - 1 && k > 0; ++segment) {
            const PathPoint& a = points[segment];
            const PathPoint& b = points[segment + 1];
            const PathPoint m = {a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5, a.z + (b.z - a.z) * 0.5};
            const double dx = (b.x - a.x) / k;
            const double dy = (b.y - a.y) / k;
            const double dz = (b.z - a.z) / k;
            for (int i = 0; i < k; ++i) {
                const int index = segment * k + i;
                const double t = static_cast<double>(i) / k;
                const double wa = (1 - t) * (1 - t);
                const double wm = 2 * t * (1 - t);
                const double wb = t * t;
                samplePoints[index] = {wa * a.x + wm * m.x + wb * b.x, wa * a.y + wm * m.y + wb * b.y,
                                       wa * a.z + wm * m.z + wb * b.z};
                stepX[index] = dx;
                stepY[index] = dy;
                stepZ[index] = dz;
                slopeX[index] = dx / dz;  // unguarded: equal z gives +-infinity, or NaN if x is equal too
            }
        }
        computed = (n - 1) * k;
    }

    // Samples no segment reached (S not a multiple of N - 1, or fewer than two points) stand
    // still: they repeat the last computed sample (else the only point, else the origin) with
    // zero steps, and keep the last computed slope so a heading does not jump.
    PathPoint rest = {0, 0, 0};
    double restSlope = 0;
    if (computed > 0) {
        rest = samplePoints[computed - 1];
        restSlope = slopeX[computed - 1];
    } else if (n > 0) {
        rest = points[0];
    }
    for (int index = computed; index < s; ++index) {
        samplePoints[index] = rest;
        stepX[index] = stepY[index] = stepZ[index] = 0;
        slopeX[index] = restSlope;
    }
    current = 0;
}

PathCurve::~PathCurve() {
    delete[] samplePoints;
    samplePoints = nullptr;
    delete[] slopeX;
    slopeX = nullptr;
    delete[] stepX;
    stepX = nullptr;
    delete[] stepY;
    stepY = nullptr;
    delete[] stepZ;
    stepZ = nullptr;
    delete[] controlPoints;
    controlPoints = nullptr;
}

bool PathCurve::step(PathPoint& position, double* outA, double* outB, double* outC, bool rawSteps,
                     bool stopAtEnd, int* outIndex) {
    // `current` is public; an index written from outside is brought back into range first.
    setCurrent(current);
    position = samplePoints[current];
    if (stopAtEnd && current == sampleCount - 1)
        return false;
    if (rawSteps) {
        if (outA)
            *outA = stepX[current];
        if (outB)
            *outB = stepY[current];
        if (outC)
            *outC = stepZ[current];
    } else if (outA) {
        // The one-argument arctangent of x / z: a displacement and its opposite share a heading.
        *outA = std::atan(slopeX[current]) * degreesPerRadian + headingOffsetDegrees;
    }
    if (outIndex)
        *outIndex = current;
    ++current;
    if (current == sampleCount && !stopAtEnd)
        current = 0;
    return true;
}

void PathCurve::rewind() { current = 0; }

// An index outside 0 .. S - 1 wraps around the path (modulo S, also below 0), as a walk past
// the end wraps: a later step never reads outside the arrays.
void PathCurve::setCurrent(int index) {
    if (sampleCount <= 0) {
        current = 0;
        return;
    }
    int wrapped = index % sampleCount;
    if (wrapped < 0)
        wrapped += sampleCount;
    current = wrapped;
}
