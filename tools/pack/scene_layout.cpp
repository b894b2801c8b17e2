// tools/pack/scene_layout.cpp -- the town of the drive and the sampling of the riders' routes.
#include "tools/pack/scene_layout.h"

#include <algorithm>
#include <cmath>

namespace pack::scene {

namespace {

// The depot: a long, narrow hall west of the square. Both riders leave it by its east doors, ride
// a loop round the blocks east of it and come back in; the camera run's longer rides go on through
// the hall, out of two further east doors and along the boulevard into two garages. Every jump of
// the drive script happens inside one of these buildings, and all the riding is east of the hall.
constexpr Rect depotFoot{-40, -42, -16, 66};
constexpr Rect leadGarageFoot{-8, 55, 50, 65};     // the lead rider's route ends in here
constexpr Rect secondGarageFoot{86, 43, 122, 53};  // the second rider's route ends in here

constexpr double doorWidth = 8;
constexpr double doorHeight = 10;

void addBuildings(Layout& town) {
    town.buildings.push_back({depotFoot, depotHeight, Facade::Depot});
    town.buildings.push_back({leadGarageFoot, 9, Facade::Garage});
    town.buildings.push_back({secondGarageFoot, 11, Facade::Garage});

    // North of the loops: a row of houses behind the north street.
    town.buildings.push_back({{-8, -72, 14, -46}, 16, Facade::BrickA});
    town.buildings.push_back({{20, -70, 40, -46}, 24, Facade::Glass});
    town.buildings.push_back({{46, -74, 66, -46}, 14, Facade::BrickB});
    town.buildings.push_back({{72, -68, 96, -46}, 20, Facade::BrickA});
    // South of the boulevard.
    town.buildings.push_back({{-4, 76, 14, 100}, 14, Facade::BrickB});
    town.buildings.push_back({{22, 76, 44, 104}, 22, Facade::BrickA});
    town.buildings.push_back({{52, 78, 70, 98}, 12, Facade::Glass});
    town.buildings.push_back({{78, 76, 102, 102}, 18, Facade::BrickB});
    // The skyline behind the depot, as seen from the east.
    town.buildings.push_back({{-86, -66, -60, -40}, 42, Facade::Glass});
    town.buildings.push_back({{-120, -50, -96, -24}, 34, Facade::BrickA});
    town.buildings.push_back({{-84, -24, -58, 4}, 30, Facade::BrickB});
    town.buildings.push_back({{-124, -10, -98, 16}, 26, Facade::Glass});
    town.buildings.push_back({{-64, -104, -30, -80}, 28, Facade::BrickA});
    town.buildings.push_back({{-78, 20, -52, 46}, 24, Facade::Glass});
    town.buildings.push_back({{-116, 30, -92, 58}, 20, Facade::BrickB});
    town.buildings.push_back({{-70, 66, -46, 92}, 16, Facade::BrickA});
    // Further out, east and south.
    town.buildings.push_back({{128, -96, 152, -72}, 20, Facade::BrickB});
    town.buildings.push_back({{124, 92, 146, 116}, 16, Facade::BrickA});
    town.buildings.push_back({{-20, 122, 10, 146}, 24, Facade::Glass});
    town.buildings.push_back({{40, 116, 64, 140}, 18, Facade::BrickB});
}

void addDoors(Layout& town) {
    // East wall of the depot (x = -16), facing +x, north to south: out of both loops, back in,
    // and out again to the garages.
    for (double z : {-32.0, -20.0, 24.0, 36.0, 48.0, 60.0})
        town.doors.push_back({{depotFoot.x1, z}, true, +1, doorWidth, doorHeight});
    town.doors.push_back({{leadGarageFoot.x0, 60}, true, -1, doorWidth, doorHeight});
    town.doors.push_back({{secondGarageFoot.x0, 48}, true, -1, doorWidth, doorHeight});
}

void addStreets(Layout& town) {
    // Two-lane streets (the second rider on the outer lane, the lead on the inner one) joined by
    // one-lane avenues; the boulevard's southern half leads to the garages.
    town.streets.push_back({{-16, -38.5, 103, -13.5}, false, Marking::TwoLanes});
    town.streets.push_back({{-16, 17.5, 103, 42.5}, false, Marking::TwoLanes});
    town.streets.push_back({{25, -13.5, 39, 17.5}, true, Marking::OneLane});
    town.streets.push_back({{89, -13.5, 103, 17.5}, true, Marking::OneLane});
    town.streets.push_back({{-16, 42.5, 86, 53.5}, false, Marking::OneLane});
    town.streets.push_back({{-16, 53.5, -8, 66.5}, false, Marking::Plain});
    // Approach roads that lead out of the town.
    town.streets.push_back({{103, -38.5, 200, -13.5}, false, Marking::TwoLanes});
    town.streets.push_back({{103, 17.5, 200, 42.5}, false, Marking::TwoLanes});

    town.plazas.push_back({-16, -13.5, 25, 17.5});
}

void addTrees(Layout& town) {
    // The park between the two avenues and the edge of the square.
    const P2 park[] = {{48, -8}, {58, 4},  {50, 12},  {66, -6},  {74, 10}, {82, -4},
                       {64, 14}, {84, 12}, {-10, -8}, {-10, 12}, {20, -8}, {20, 12}};
    double height = 7.5;
    for (P2 p : park) {
        town.trees.push_back({p, height});
        height = height > 8.5 ? 6.8 : height + 0.6;
    }
    // Along the approach roads and round the edge of the town.
    for (int i = 0; i < 7; ++i) {
        const double x = 112 + 12 * i;
        town.trees.push_back({{x, -46}, 7.0 + i % 3});
        town.trees.push_back({{x + 16, 52}, 7.0 + (i + 1) % 3});
    }
    for (int i = 0; i < 6; ++i)
        town.trees.push_back({{-150.0 + 14 * i, 20}, 6.5 + i % 2});
}

Layout buildTown() {
    Layout town;
    addBuildings(town);
    addDoors(town);
    addStreets(town);
    addTrees(town);
    // The lead rider: out of the depot eastwards, round the inner loop, back in; then through the
    // hall and out again, across the yard into its garage.
    town.leadRoute = {{{-30, -20}, 0}, {{32, -20}, 10}, {{32, 24}, 10},
                      {{-24, 24}, 3},  {{-24, 60}, 3},  {{40, 60}, 0}};
    // The second rider: round the outer loop, through the hall, along the boulevard into its garage.
    town.secondRoute = {{{-30, -32}, 0}, {{96, -32}, 10}, {{96, 36}, 10},
                        {{-31, 36}, 4},  {{-31, 48}, 4},  {{109, 48}, 0}};
    return town;
}

// One piece of a rounded route: a straight line, or an arc about `centre` (turn: +1 turns from +x
// towards +z, -1 the other way).
struct Piece {
    P2 start;
    P2 end;
    bool arc;
    P2 centre;
    double radius;
    double startAngle;
    double turn;
    double length;
};

P2 pointOn(const Piece& piece, double s) {
    if (!piece.arc) {
        const double t = piece.length > 0 ? s / piece.length : 0;
        return {piece.start.x + (piece.end.x - piece.start.x) * t,
                piece.start.z + (piece.end.z - piece.start.z) * t};
    }
    const double angle = piece.startAngle + piece.turn * s / piece.radius;
    return {piece.centre.x + piece.radius * std::cos(angle), piece.centre.z + piece.radius * std::sin(angle)};
}

std::vector<Piece> pieces(const std::vector<Waypoint>& route) {
    std::vector<Piece> out;
    if (route.size() < 2)
        return out;
    P2 cursor = route.front().at;
    for (size_t i = 1; i < route.size(); ++i) {
        const P2 corner = route[i].at;
        P2 lineEnd = corner;
        Piece arc{};
        bool hasArc = false;
        if (i + 1 < route.size() && route[i].radius > 0) {
            const P2 next = route[i + 1].at;
            const double inX = corner.x - cursor.x, inZ = corner.z - cursor.z;
            const double outX = next.x - corner.x, outZ = next.z - corner.z;
            const double inLen = std::hypot(inX, inZ), outLen = std::hypot(outX, outZ);
            const double ux = inX / inLen, uz = inZ / inLen, vx = outX / outLen, vz = outZ / outLen;
            const double cross = ux * vz - uz * vx;
            const double theta = std::acos(std::clamp(ux * vx + uz * vz, -1.0, 1.0));
            if (theta > 1e-9) {
                const double cut = route[i].radius * std::tan(theta / 2);
                const double turn = cross > 0 ? 1 : -1;
                lineEnd = {corner.x - ux * cut, corner.z - uz * cut};
                // The centre lies on the inner side of the incoming leg.
                const P2 centre{lineEnd.x - uz * turn * route[i].radius,
                                lineEnd.z + ux * turn * route[i].radius};
                arc.arc = true;
                arc.start = lineEnd;
                arc.centre = centre;
                arc.radius = route[i].radius;
                arc.startAngle = std::atan2(lineEnd.z - centre.z, lineEnd.x - centre.x);
                arc.turn = turn;
                arc.length = route[i].radius * theta;
                arc.end = {corner.x + vx * cut, corner.z + vz * cut};
                hasArc = true;
            }
        }
        out.push_back({cursor,
                       lineEnd,
                       false,
                       {0, 0},
                       0,
                       0,
                       0,
                       std::hypot(lineEnd.x - cursor.x, lineEnd.z - cursor.z)});
        if (hasArc) {
            out.push_back(arc);
            cursor = arc.end;
        } else {
            cursor = lineEnd;
        }
    }
    return out;
}

}  // namespace

const Layout& townLayout() {
    static const Layout town = buildTown();
    return town;
}

std::vector<P3> sampleRoute(const std::vector<Waypoint>& route, int sampleCount) {
    std::vector<P3> points;
    const std::vector<Piece> parts = pieces(route);
    if (parts.empty() || sampleCount < 1)
        return points;
    double total = 0;
    for (const Piece& piece : parts)
        total += piece.length;
    size_t index = 0;
    double before = 0;  // route length before parts[index]
    for (int k = 0; k <= sampleCount; ++k) {
        const double s = total * k / sampleCount;
        while (index + 1 < parts.size() && s > before + parts[index].length) {
            before += parts[index].length;
            ++index;
        }
        const P2 p = pointOn(parts[index], std::min(s - before, parts[index].length));
        points.push_back({p.x, streetHeight, p.z});
    }
    // The riders face backwards on any step towards -z: rounding on an arc's end must not make one.
    for (size_t k = 1; k < points.size(); ++k)
        points[k].z = std::max(points[k].z, points[k - 1].z);
    return points;
}

int buildingAt(const Layout& layout, P2 p, double inset) {
    for (size_t i = 0; i < layout.buildings.size(); ++i)
        if (layout.buildings[i].foot.contains(p, -inset))
            return static_cast<int>(i);
    return -1;
}

}  // namespace pack::scene
