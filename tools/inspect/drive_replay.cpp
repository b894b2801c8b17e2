// tools/inspect/drive_replay.cpp -- the drive script replayed through the show's own updateDrive.
#include "tools/inspect/drive_replay.h"

#include <algorithm>
#include <cmath>

#include "actors/actor.h"
#include "app/drive.h"
#include "app/globals.h"
#include "assets/show_files.h"
#include "paths/camera.h"

namespace inspect {

namespace {

// The scene objects updateDrive works on, saved before a replay and put back after it; the rest
// of what it reads and writes is the program state, saved whole.
struct SceneObjects {
    Actor *lead = leadActor, *second = secondActor;
    PathCurve *leadPath = street2Path, *secondPath = streetPath, *camPath = cameraPath;
    Camera* cam = camera;

    void restore() const {
        leadActor = lead, secondActor = second, street2Path = leadPath, streetPath = secondPath;
        cameraPath = camPath, camera = cam;
    }
};

constexpr double parkedBelow = -10;  // the script parks riders at y = -50

}  // namespace

std::vector<ReplayTick> replayDrive(const DriveScene& scene, int syncTick, int maxTicks) {
    const ProgramState savedState = programState;
    const SceneObjects savedObjects;
    resetProgramState();
    leadActor = scene.lead;
    secondActor = scene.second;
    street2Path = scene.leadPath;
    streetPath = scene.secondPath;
    cameraPath = scene.cameraPath;
    camera = scene.camera;
    screenState = Drive;

    std::vector<ReplayTick> run;
    bool ranCamera = false;
    for (int t = 0; t < maxTicks; ++t) {
        if (t == syncTick)
            driveStarted = true;
        updateDrive(0);
        ranCamera = ranCamera || driveState == CameraRun;
        ReplayTick tick{};
        tick.driveState = driveState;
        tick.following = camera->mode == Follow;
        tick.waiting = driveWaiting;
        tick.cameraSample = cameraPathIndex;
        tick.eye = {camera->eye.x, camera->eye.y, camera->eye.z};
        tick.center = {camera->center.x, camera->center.y, camera->center.z};
        const Actor* actors[2] = {leadActor, secondActor};
        for (int r = 0; r < 2; ++r)
            tick.riders[r] = {{actors[r]->position.x, actors[r]->position.y, actors[r]->position.z},
                              actors[r]->heading,
                              actors[r]->tilting() ? actors[r]->tiltAngle() : 0.0};
        run.push_back(tick);
        if (ranCamera && driveState == FreeLoop)
            break;  // the script has started again
    }
    programState = savedState;
    savedObjects.restore();
    return run;
}

bool inCameraRun(const ReplayTick& tick) { return tick.driveState == CameraRun && !tick.waiting; }

bool parked(const ReplayRider& rider) { return rider.position.y < parkedBelow; }

double riderReach(const Actor& actor) {
    double reach = 0;
    for (int i = 0; i < existingObjects(actor.model); ++i)
        for (int v = 0; v < actor.model.objects[i].vertexCount; ++v) {
            const Vec3 p = actor.model.objects[i].vertices[v];
            reach = std::max(reach, std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z));
        }
    return reach * actorModelScale;
}

std::vector<ShadowEntry> eyeInShadow(const std::vector<ReplayTick>& run, const double reach[2]) {
    std::vector<ShadowEntry> entries;
    const PathPoint light = {driveLightPosition.x, driveLightPosition.y, driveLightPosition.z};
    for (size_t t = 0; t < run.size(); ++t) {
        const ReplayTick& tick = run[t];
        if (!inCameraRun(tick))
            continue;
        for (int r = 0; r < 2; ++r) {
            if (parked(tick.riders[r]))
                continue;
            const double tx = tick.eye.x - light.x, ty = tick.eye.y - light.y, tz = tick.eye.z - light.z;
            const PathPoint& p = tick.riders[r].position;
            const double cx = p.x - light.x, cy = p.y - light.y, cz = p.z - light.z;
            const double length2 = tx * tx + ty * ty + tz * tz;
            const double along =
                length2 > 0 ? std::clamp((cx * tx + cy * ty + cz * tz) / length2, 0.0, 1.0) : 0;
            const double gx = cx - tx * along, gy = cy - ty * along, gz = cz - tz * along;
            if (std::sqrt(gx * gx + gy * gy + gz * gz) <= reach[r])
                entries.push_back({static_cast<int>(t), r, tick.cameraSample});
        }
    }
    return entries;
}

}  // namespace inspect
