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
    // GL; in eye space: the caller's modelview matrix is ignored (and kept). Saves no attribute:
    // the list leaves texturing as its last object set it (on when textured, else off) and the
    // colour white, and binds no texture (textured faces take the one bound). Lighting as the
    // caller set it.
    void draw() const;
    void compileList();  // GL
    // GL: deletes the display list; draw() then draws nothing. For an owner that goes away before
    // the program ends (the destructor itself needs no GL context).
    void releaseList();

    Vec3 startPoint;
    Vec3 endPoint;
    Vec3 position;
    int stepCount;
    Model3ds model;
    uint32_t displayList = 0;
    std::unique_ptr<PathCurve> flightPath;
    bool animating = true;
};
