// tools/inspect/show_check.h -- a whole show directory checked as the show will use it.
//
// The directory holds models/ and sound/ as the show's working directory does. Every file is
// looked up under its exact name and read through the show's own readers; the drive is replayed
// by the show's own script. No OpenGL. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "assets/model3ds.h"
#include "tools/inspect/findings.h"

namespace inspect {

// A rider's wheel (mesh object 3 or 4) against the pivot the show spins it about (about x).
struct WheelFit {
    int object;
    double offset;  // model units from the pivot to the centre of the wheel's box in y and z
    double radius;  // model units: the wheel's farthest vertex from the pivot in y and z
    bool fits;      // offset within wheelTolerance(radius)
};
double wheelTolerance(double radius);  // 5 % of the radius, at least one model unit
// Objects 3 and 4 of a rider model that has them.
std::vector<WheelFit> wheelFits(const Model3ds& model);

// The rider's own findings: at least five objects, wheels on their pivots. `file` names it.
std::vector<Finding> riderFindings(const Model3ds& model, const std::string& file);

struct ShowCheck {
    int files = 0;  // files looked at
    std::vector<Finding> findings;
};
ShowCheck checkShow(const std::string& directory);

}  // namespace inspect
