// paths/camera_gl.cpp -- applies the camera's look-at to the modelview matrix.
//
// Main thread, GL. The caller has selected and cleared the modelview matrix.
#include <GL/glu.h>

#include "paths/camera.h"

void Camera::applyView() const {
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, up.x, up.y, up.z);
}
