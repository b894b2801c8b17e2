// screens/text_model.h -- a 3D text that flies in along a straight line and stays.
//
// Main thread only: the constructor compiles a display list.
#pragma once
#include <cstdint>
#include <memory>

#include "assets/model3ds.h"
#include "paths/path_curve.h"

class TextModel {
public:
    // path: full file path ("models/schrift/..."); start and end in eye space; steps samples.
    TextModel(const char* path, double sx, double sy, double sz, double ex, double ey, double ez, int steps);
    virtual ~TextModel();
    TextModel(const TextModel&) = delete;
    TextModel& operator=(const TextModel&) = delete;

    // The part of construction that needs no OpenGL: reads the file, stores the points, builds the
    // fly-in path and the per-corner arrays. The constructor calls it, then compileList.
    void prepare(const char* path, double sx, double sy, double sz, double ex, double ey, double ez,
                 int steps);

    void step();
    bool isAnimating() const { return animating; }
    void draw() const;   // GL; in eye space: the caller's model-view matrix is ignored
    void compileList();  // GL

    Vec3 startPoint;
    Vec3 endPoint;
    Vec3 position;
    int stepCount;
    Model3ds model;
    uint32_t displayList = 0;
    std::unique_ptr<PathCurve> flightPath;
    bool animating = true;
};
