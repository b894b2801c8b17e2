// paths/camera.h -- the drive's viewpoint: pans in from a vantage point, then follows a path.
#pragma once

struct CameraVector {
    double x, y, z;
};

enum CameraMode { PanIn = 1, Follow = 2 };

class Camera {
public:
    Camera();
    void reset();           // eye, center, up and mode back to construction values; panTicks kept
    void applyView() const;  // GL: camera_gl.cpp (gluLookAt)
    bool track(float px, float py, float pz, float dx, float dy, float dz);

    CameraVector eye;
    CameraVector center;
    CameraVector up;
    double panTicks = 0;
    int mode = PanIn;
};
