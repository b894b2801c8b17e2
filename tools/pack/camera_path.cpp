// tools/pack/camera_path.cpp -- flies the camera path through the drive's script.
#include "tools/pack/camera_path.h"

#include <algorithm>
#include <cmath>

#include "tools/pack/scene_drive.h"

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double radiansPerDegree = pi / 180;

// The station: above the park, inside both loops, so that every street the riders use passes
// it at 25 units or more, and the whole square, the loops and the depot's doors are in sight.
constexpr P3 station{62, 30, 8};
constexpr double arrivalRadius = 12;                       // the fly-in ends this near the station
constexpr double cruiseSpeed = 1.35;                       // units per tick on the way in
constexpr double hoverSpeed = 0.035;                       // units per tick while turning after the riders
constexpr double speedChange = 0.03;                       // per tick
constexpr double maxTurn = 4.0 * radiansPerDegree;         // per tick
constexpr double maxTurnChange = 0.4 * radiansPerDegree;   // per tick, per tick
constexpr double maxPitchChange = 0.5 * radiansPerDegree;  // per tick
constexpr double lowestPitch = -38 * radiansPerDegree;
constexpr double highestPitch = 4 * radiansPerDegree;
constexpr double lookAhead = 6;  // the camera aims a little ahead of the rider it tracks
constexpr double switchBias =
    30 * radiansPerDegree;     // keeps the current rider unless the other is this much nearer the view
constexpr int foresight = 40;  // ticks: a rider about to vanish into a building is given up this early

double wrapAngle(double a) {
    while (a > pi)
        a -= 2 * pi;
    while (a < -pi)
        a += 2 * pi;
    return a;
}

struct Aim {
    double bearing;  // horizontal angle, from +x towards +z
    double pitch;
};

Aim aimFrom(P3 from, P3 to) {
    const double dx = to.x - from.x, dz = to.z - from.z;
    return {std::atan2(dz, dx), std::atan2(to.y - from.y, std::hypot(dx, dz))};
}

// True when the rider is out of the buildings now and for the next `ticks` samples.
bool staysOut(const std::vector<P3>& samples, int index, int ticks) {
    const Layout& town = townLayout();
    const int count = static_cast<int>(samples.size()) - 1;
    for (int k = 0; k <= ticks; ++k) {
        const P3 p = samples[(index + k) % count];
        if (buildingAt(town, {p.x, p.z}) >= 0)
            return false;
    }
    return true;
}

// Where the camera wants to look while it hovers: at the rider it tracks; at the other one when
// that one is nearer the current view, or when the tracked one is about to vanish into a
// building; with both riders inside, at the depot's doors where they will come out.
P3 trackTarget(P3 at, double heading, const std::vector<P3>& lead, const std::vector<P3>& second,
               const RunTick& tick, int& tracked) {
    const RiderPose poses[2] = {riderPose(second, tick.second), riderPose(lead, tick.lead)};
    const bool open[2] = {staysOut(second, tick.second, 0), staysOut(lead, tick.lead, 0)};
    const bool lasting[2] = {staysOut(second, tick.second, foresight), staysOut(lead, tick.lead, foresight)};
    double away[2];
    for (int r = 0; r < 2; ++r)
        away[r] = std::fabs(wrapAngle(aimFrom(at, poses[r].position).bearing - heading));
    if (tracked >= 0) {
        const int other = 1 - tracked;
        const bool giveUp = !open[tracked] || (!lasting[tracked] && lasting[other]);
        if (giveUp || (lasting[other] && away[other] + switchBias < away[tracked]))
            tracked = lasting[other] || open[other] ? other : (open[tracked] ? tracked : -1);
    }
    if (tracked < 0)
        tracked = lasting[0] ? 0 : (lasting[1] ? 1 : (open[0] ? 0 : (open[1] ? 1 : -1)));
    if (tracked < 0)
        return {-16, 3, 20};
    const RiderPose& pose = poses[tracked];
    return {pose.position.x + pose.frontX * lookAhead, pose.position.y + 2,
            pose.position.z + pose.frontZ * lookAhead};
}

}  // namespace

std::vector<P3> designCameraPath(const std::vector<P3>& lead, const std::vector<P3>& second) {
    const std::vector<RunTick> ticks = cameraRunTicks();
    std::vector<RunTick> followTicks;  // the tick on which each camera sample is the eye
    for (const RunTick& tick : ticks)
        if (tick.following && static_cast<int>(followTicks.size()) == tick.cameraSample)
            followTicks.push_back(tick);

    std::vector<P3> points;
    P3 at = vantageEye();
    // The first step points at the origin, as the view at the vantage point does: the pan-in then
    // moves the look-at point along the line of sight and the flight starts without a jump.
    const Aim start = aimFrom(at, {0, 0, 0});
    double heading = start.bearing;
    double pitch = start.pitch;
    double speed = 0.6;
    double turn = 0;
    bool arrived = false;
    int tracked = -1;
    for (int sample = 0; sample <= cameraSamples; ++sample) {
        points.push_back(at);
        const RunTick& tick = followTicks[std::min<size_t>(sample, followTicks.size() - 1)];
        if (sample > 0 && sample <= cameraRunEnd) {
            Aim want{heading, pitch};
            double wantedSpeed = hoverSpeed;
            if (!arrived) {
                const double left = std::hypot(station.x - at.x, station.z - at.z);
                arrived = left < arrivalRadius;
                want = aimFrom(at, station);
                wantedSpeed = std::min(cruiseSpeed, std::max(hoverSpeed, left / 30));
            }
            if (arrived)
                want = aimFrom(at, trackTarget(at, heading, lead, second, tick, tracked));
            const double wantedTurn = std::clamp(wrapAngle(want.bearing - heading) * 0.1, -maxTurn, maxTurn);
            turn += std::clamp(wantedTurn - turn, -maxTurnChange, maxTurnChange);
            heading = wrapAngle(heading + turn);
            const double wantedPitch = std::clamp(want.pitch, lowestPitch, highestPitch);
            pitch += std::clamp(wantedPitch - pitch, -maxPitchChange, maxPitchChange);
            speed += std::clamp(wantedSpeed - speed, -speedChange, speedChange);
        }
        // Past the end of the run the path goes on as it was heading; only the direction of its
        // first step there is ever used (the waiting camera looks along it).
        at = {at.x + speed * std::cos(pitch) * std::cos(heading), at.y + speed * std::sin(pitch),
              at.z + speed * std::cos(pitch) * std::sin(heading)};
    }
    return points;
}

}  // namespace pack::scene
