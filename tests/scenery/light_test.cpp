// tests/scenery/light_test.cpp -- the light's fixed values.
#include "scenery/light.h"

#include <gtest/gtest.h>

namespace {

TEST(Light, HoldsAWhiteDirectionalLightFromItsVector) {
    const Light light({0, 30, 0});
    const Vec3 position = light.getPosition();
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 30);
    EXPECT_EQ(position.z, 0);
    // Only diffuse carries colour, so surfaces facing away get nothing from this light. The fourth
    // component of the position is 0, marking a direction rather than a point; getPosition leaves
    // it out, hence the check on the field.
    const float ambient[4] = {0, 0, 0, 1}, diffuse[4] = {1, 1, 1, 1}, specular[4] = {0, 0, 0, 1},
                place[4] = {0, 30, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(light.ambient[i], ambient[i]);
        EXPECT_EQ(light.diffuse[i], diffuse[i]);
        EXPECT_EQ(light.specular[i], specular[i]);
        EXPECT_EQ(light.position[i], place[i]);
    }
}

}  // namespace
