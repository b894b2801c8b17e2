// tools/pack/riders.h -- the two riders: a motorbike with its rider, in the show's model units.
//
// Model units, the show's axes: y up, the front towards -z, the rear axle above the origin; the
// show draws the model at scale 0.03 (about 10 world units long). Mesh objects 3 and 4 are the
// front and rear wheels, centred on the pivots the show spins them about (about x); every object
// is closed and two-manifold, for the shadow volumes. The wheels carry a picture of tyre, rim and
// spokes; every other object shares a material whose texture is a colour palette.
#pragma once
#include "tools/pack/scene_layout.h"
#include "tools/writers/pack_model.h"

namespace pack::scene {

constexpr P3 frontWheelPivot{0, 49.92, -236.217};
constexpr P3 rearWheelPivot{0, 51, 0};
// The tyres' outer radii: both wheels stand on y = 0.
constexpr double frontWheelRadius = 49.92;
constexpr double rearWheelRadius = 51;

enum class RiderLivery { Lead, Red };

Model riderModel(RiderLivery livery);
const char* riderModelFile(RiderLivery livery);         // "models/plux.3DS", "models/plux_red.3DS"
const char* riderTextureFile(RiderLivery livery);       // the palette, relative to models/
const char* riderWheelTextureFile(RiderLivery livery);  // the wheels' picture, relative to models/

}  // namespace pack::scene
