// scenery/light.cpp -- the scene's single light: values fixed at construction.
#include "scenery/light.h"

Light::Light(Vec3 direction)
    : ambient{0, 0, 0, 1}, diffuse{1, 1, 1, 1}, specular{0, 0, 0, 1},
      // w = 0: a directional light shining from (x, y, z).
      position{direction.x, direction.y, direction.z, 0} {}
