// tools/inspect/drive_replay.cpp -- the drive script replayed through the show's own updateDrive.
#include "tools/inspect/drive_replay.h"

#include <algorithm>
#include <cmath>

#include "actors/actor.h"
#include "assets/show_files.h"
#include "paths/camera.h"

namespace inspect {

namespace {

// Runs as the callback of show::replayDrive; `user` must be the vector of ReplayTick that
// replayDrive below hands over. Positions are copied by value because the scene holds just the
// current tick's state.
void keepTick(const show::Tick& t, const SceneObjects& scene, void* user) {
    auto& run = *static_cast<std::vector<ReplayTick>*>(user);
    ReplayTick tick{};
    tick.stage = t.stage;
    tick.following = t.following;
    tick.waiting = t.stage == show::Stage::Waiting;
    tick.cameraSample = t.cameraSample;
    tick.eye = {scene.camera->eye.x, scene.camera->eye.y, scene.camera->eye.z};
    tick.center = {scene.camera->center.x, scene.camera->center.y, scene.camera->center.z};
    // Lead first, then second: the same index picks the rider in ReplayTick::riders, in `reach`
    // and in ShadowEntry::rider.
    const Actor* actors[2] = {scene.leadActor, scene.secondActor};
    for (int r = 0; r < 2; ++r)
        tick.riders[r] = {{actors[r]->position.x, actors[r]->position.y, actors[r]->position.z}, actors[r]->heading,
                          actors[r]->tilting() ? actors[r]->tiltAngle() : 0.0};
    run.push_back(tick);
}

}  // namespace

std::vector<ReplayTick> replayDrive(const SceneObjects& scene, int syncTick, int maxTicks) {
    std::vector<ReplayTick> run;
    show::replayDrive(scene, syncTick, maxTicks, keepTick, &run);
    return run;
}

bool inCameraRun(const ReplayTick& tick) { return tick.stage == show::Stage::CameraRun; }

bool parked(const ReplayRider& rider) {
    return isParkingPlace(rider.position.x, rider.position.y, rider.position.z);
}

// Distance from the origin does not change under rotation, so one number holds for each heading
// and tilt. A model without vertices gives 0.
double riderReach(const Actor& actor) {
    double reach = 0;
    for (int i = 0; i < existingObjects(actor.model); ++i)
        for (int v = 0; v < actor.model.objects[i].vertexCount; ++v) {
            const Vec3 p = actor.model.objects[i].vertices[v];
            reach = std::max(reach, std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z));
        }
    return reach * actorModelScale;
}

// Entries come out in tick order, lead before second, and their `tick` is an index into `run`. One
// tick can give two entries.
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
            // Fraction of the way from light to eye that lies nearest the rider. With the light at
            // 0, the eye at (10, 0, 0) and the rider at (4, 3, 0) it is 40 / 100 = 0.4, and the
            // gap is 3. A rider at (14, 3, 0) gives 1.4, clamped to 1, so the gap of 5 is measured
            // from the eye itself. An eye exactly at the light would divide by zero, hence the 0.
            const double along =
                length2 > 0 ? std::clamp((cx * tx + cy * ty + cz * tz) / length2, 0.0, 1.0) : 0;
            const double gx = cx - tx * along, gy = cy - ty * along, gz = cz - tz * along;
            // A line that just touches the ball counts as shadow.
            if (std::sqrt(gx * gx + gy * gy + gz * gz) <= reach[r])
                entries.push_back({static_cast<int>(t), r, tick.cameraSample});
        }
    }
    return entries;
}

}  // namespace inspect
