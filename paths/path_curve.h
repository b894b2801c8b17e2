// paths/path_curve.h -- a path of points sampled evenly, walked one sample per call.
//
// All curve evaluation happens at construction; a step only reads the per-sample arrays.
#pragma once
#include <memory>

struct PathPoint {
    double x, y, z;
};

enum CurveMode { Linear = 3 };

class PathCurve {
public:
    // pointCount points in path order (read during construction only), sampleCount samples.
    // curveMode: every caller passes 3 (linear); extraA and extraB are ignored.
    PathCurve(int pointCount, const PathPoint* points, int sampleCount, int curveMode, int extraA, int extraB);
    ~PathCurve();
    PathCurve(const PathCurve&) = delete;
    PathCurve& operator=(const PathCurve&) = delete;

    // Hands out the current sample and moves on; see path_curve.cpp. outA/outB/outC may be null;
    // outIndex must not. False only when stopAtEnd holds the walk at its last sample.
    bool step(PathPoint& position, double* outA, double* outB, double* outC, bool rawSteps, bool stopAtEnd,
              int* outIndex);
    void rewind();
    void setCurrent(int index);
    // GL (path_curve_gl.cpp): line strips in world space on the caller's matrix, as the caller
    // has lighting and texturing set. Changes only the current colour, which it leaves cyan.
    void drawDebug() const;

    int controlCount = 0;
    int sampleCount = 0;
    PathPoint* samplePoints = nullptr;
    PathPoint* controlPoints = nullptr;
    double* slopeX = nullptr;
    double* stepX = nullptr;
    double* stepY = nullptr;
    double* stepZ = nullptr;
    int current = 0;
};
