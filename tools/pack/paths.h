// tools/pack/paths.h -- the three path point files of the drive.
//
// One point per sample: with N = samples + 1 points every segment holds exactly one sample, so
// no sample is left over, and the points lie evenly along each route, so the riders' speed is even.
#pragma once
#include <vector>

#include "tools/pack/scene_layout.h"

namespace pack::scene {

std::vector<P3> leadPathPoints();    // street_2.ase: 251 points for 250 samples
std::vector<P3> secondPathPoints();  // street.ase: 451 points for 450 samples
std::vector<P3> cameraPathPoints();  // cam.ASE: 701 points for 700 samples

}  // namespace pack::scene
