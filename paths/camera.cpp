// paths/camera.cpp -- the drive's viewpoint: pans in from a vantage point, then follows a path.
#include "paths/camera.h"

namespace {

// The vantage point from which the pan-in starts, looking at the origin.
constexpr CameraVector vantageEye = {164.7720184326, 41.4443855286, 45.1201820374};
constexpr CameraVector origin = {0, 0, 0};
constexpr CameraVector worldUp = {0, 1, 0};
// Each pan-in call moves the look-at point by direction x panTicks x this, so fifty calls
// move it by 0.02 x (1 + 2 + ... + 50) = 25.5 directions.
constexpr double panStep = 0.02;
constexpr double panInCalls = 50;

}  // namespace

Camera::Camera() : eye(vantageEye), center(origin), up(worldUp) {}

void Camera::reset() {
    eye = vantageEye;
    center = origin;
    up = worldUp;
    mode = PanIn;
}

bool Camera::track(float px, float py, float pz, float dx, float dy, float dz) {
    if (mode == PanIn) {
        panTicks += 1;
        center.x = dx * panTicks * panStep + center.x;
        center.y = dy * panTicks * panStep + center.y;
        center.z = dz * panTicks * panStep + center.z;
        if (panTicks == panInCalls) {
            mode = Follow;
            panTicks = 0;
        }
        return false;
    }
    eye = {px, py, pz};
    center = {static_cast<double>(px) + dx, static_cast<double>(py) + dy, static_cast<double>(pz) + dz};
    return true;
}
