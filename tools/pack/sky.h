// tools/pack/sky.h -- the sky dome: a textured half sphere round the origin, seen from inside.
//
// The show draws it unlit and with back faces culled, so its triangles face the centre. It reaches
// a little below the horizon, behind the hills, so no gap opens between ground and sky.
#pragma once
#include "tools/writers/pack_model.h"

namespace pack::scene {

constexpr double skyRadius = 500;

Model skyModel();

}  // namespace pack::scene
