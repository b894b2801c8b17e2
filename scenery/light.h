// scenery/light.h -- the scene's single light, GL_LIGHT0, directional from a vector.
#pragma once
#include "assets/model3ds.h"

class Light {
public:
    explicit Light(Vec3 position);
    void enable() const;  // GL: light_gl.cpp
    Vec3 getPosition() const { return {position[0], position[1], position[2]}; }

    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];
};
