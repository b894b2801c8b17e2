// tools/pack/terrain.h -- the ground of the drive: grass, hills, streets, the square, buildings and trees.
//
// World units, the show's axes. The show draws the terrain in its shared-array form, which shows
// untextured objects white, so every object is textured: one object per texture.
#pragma once
#include "tools/writers/pack_model.h"

namespace pack::scene {

constexpr double terrainRadius = 490;  // the ground ends here, inside the sky dome

Model terrainModel();
// Height of the ground at (x, z): groundHeight in the town, rising to the hills round it.
double groundAt(double x, double z);

}  // namespace pack::scene
