// tools/pack/riders.h -- the two riders: a motorbike with its rider, in the show's model units.
//
// Model units, the show's axes: y up, the front towards -z, the rear axle above the origin; the
// show draws the model at scale 0.03 (about 10 world units long). Mesh objects 3 and 4 are the
// front and rear wheels, centred on the pivots the show spins them about (about x); every object
// is closed and two-manifold, for the shadow volumes. The wheels carry a picture of tyre, rim and
// spokes; every other object shares a material whose texture is a colour palette.
#pragma once
#include "actors/actor.h"
#include "tools/pack/scene_layout.h"
#include "tools/writers/pack_model.h"

namespace pack::scene {

// The show's own pivots (objects 3 and 4).
constexpr P3 frontWheelPivot{pivotOfObjectA.x, pivotOfObjectA.y, pivotOfObjectA.z};
constexpr P3 rearWheelPivot{pivotOfObjectB.x, pivotOfObjectB.y, pivotOfObjectB.z};
// The tyres' outer radii: both wheels stand on y = 0.
constexpr double frontWheelRadius = frontWheelPivot.y;
constexpr double rearWheelRadius = rearWheelPivot.y;

enum class RiderLivery { Lead, Red };

Model riderModel(RiderLivery livery);
const char* riderModelFile(RiderLivery livery);         // "models/plux.3DS", "models/plux_red.3DS"
const char* riderTextureFile(RiderLivery livery);       // the palette, relative to models/
const char* riderWheelTextureFile(RiderLivery livery);  // the wheels' picture, relative to models/

}  // namespace pack::scene
