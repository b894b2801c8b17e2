// tools/pack/scene_drive.cpp -- the drive script replayed sample by sample, rider poses and views.
#include "tools/pack/scene_drive.h"

#include <algorithm>
#include <cmath>

#include "paths/camera.h"
#include "tools/inspect/drive_replay.h"

namespace pack::scene {

namespace {

constexpr double degreesPerRadian = 57.29577951308232;

// A street of `samples` samples along x: sample i lies at x = i, so a rider's x tells the sample
// the script handed out.
PathCurve countingPath(int samples) {
    const PathPoint ends[2] = {{0, 0, 0}, {static_cast<double>(samples), 0, 0}};
    return PathCurve(2, ends, samples, Linear, 0, 0);
}

int handedOut(const inspect::ReplayRider& rider) { return static_cast<int>(std::lround(rider.position.x)); }

}  // namespace

std::vector<RunTick> cameraRunTicks() {
    // The riders' models and the camera path's places do not change which samples the script
    // hands out; only the paths' sample counts do.
    Actor lead{Model3ds{}};
    Actor second{Model3ds{}};
    PathCurve leadPath = countingPath(leadSamples);
    PathCurve secondPath = countingPath(secondSamples);
    PathCurve cameraPath = countingPath(cameraSamples);
    Camera camera;
    SceneObjects scene;
    scene.leadActor = &lead;
    scene.secondActor = &second;
    scene.street2Path = &leadPath;
    scene.streetPath = &secondPath;
    scene.cameraPath = &cameraPath;
    scene.camera = &camera;
    const std::vector<inspect::ReplayTick> replay = inspect::replayDrive(scene);
    std::vector<RunTick> ticks;
    bool running = false;  // the tick before was already a tick of the camera run
    bool arrived = true;   // the latest track of the camera
    for (const inspect::ReplayTick& tick : replay) {
        const bool cameraRun = tick.stage == show::Stage::CameraRun || tick.stage == show::Stage::Waiting;
        if (running && !cameraRun)
            break;  // the script has started again
        if (running) {
            // The camera is on its path once a track in follow mode has put it there: the tick
            // after the pan-in's last one.
            const bool following = tick.following && arrived;
            ticks.push_back({handedOut(tick.riders[1]), handedOut(tick.riders[0]), tick.cameraSample, following,
                             tick.waiting});
            arrived = tick.following;
        }
        running = running || cameraRun;
    }
    return ticks;
}

P3 vantageEye() {
    const Camera camera;
    return {camera.eye.x, camera.eye.y, camera.eye.z};
}

RiderPose riderPose(const std::vector<P3>& samples, int index) {
    RiderPose pose{};
    if (samples.size() < 2)
        return pose;
    const size_t i = std::min(static_cast<size_t>(std::max(index, 0)), samples.size() - 2);
    pose.position = samples[i];
    const double dx = samples[i + 1].x - samples[i].x;
    const double dz = samples[i + 1].z - samples[i].z;
    pose.heading = std::atan(dx / dz) * degreesPerRadian + headingOffsetDegrees;
    const double h = pose.heading / degreesPerRadian;
    // The model's front (0, 0, -1) turned by the heading about y.
    pose.frontX = -std::sin(h);
    pose.frontZ = -std::cos(h);
    return pose;
}

Projected project(const View& view, P3 p) {
    double fx = view.center.x - view.eye.x, fy = view.center.y - view.eye.y, fz = view.center.z - view.eye.z;
    const double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl, fy /= fl, fz /= fl;
    // side = f x up with up = (0, 1, 0); then u = side x f, as gluLookAt builds them.
    double sx = -fz, sy = 0, sz = fx;
    const double sl = std::sqrt(sx * sx + sz * sz);
    sx /= sl, sz /= sl;
    const double ux = sy * fz - sz * fy, uy = sz * fx - sx * fz, uz = sx * fy - sy * fx;
    const double rx = p.x - view.eye.x, ry = p.y - view.eye.y, rz = p.z - view.eye.z;
    const double depth = rx * fx + ry * fy + rz * fz;
    const double xe = rx * sx + ry * sy + rz * sz;
    const double ye = rx * ux + ry * uy + rz * uz;
    // tan(45 degrees) = 1 and the aspect is 1.
    return {xe / depth, ye / depth, depth};
}

bool inFrustum(const View& view, P3 p, double margin) {
    const Projected q = project(view, p);
    const double limit = 1 - margin;
    return q.depth > nearPlane && q.depth < farPlane && std::fabs(q.x) <= limit && std::fabs(q.y) <= limit;
}

bool segmentHitsBuilding(P3 a, P3 b, const Building& building) {
    const double lo[3] = {building.foot.x0, groundHeight, building.foot.z0};
    const double hi[3] = {building.foot.x1, building.height, building.foot.z1};
    const double from[3] = {a.x, a.y, a.z};
    const double step[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    double enter = 0, leave = 1;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(step[k]) < 1e-12) {
            if (from[k] < lo[k] || from[k] > hi[k])
                return false;
            continue;
        }
        double t0 = (lo[k] - from[k]) / step[k];
        double t1 = (hi[k] - from[k]) / step[k];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

double distance(P3 a, P3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace pack::scene
