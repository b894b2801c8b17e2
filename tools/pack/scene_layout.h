// tools/pack/scene_layout.h -- the town of the drive: streets, buildings, doors and the riders' routes.
//
// World units, the show's axes (y up). The riders only ever travel towards +z or along x (their
// heading comes from the slope x/z alone), so every route is a chain of eastward, westward and
// southward (+z) legs. Each route starts and ends inside a building and passes through the depot,
// so that every jump of the drive script back to a route's start happens out of sight.
#pragma once
#include <string>
#include <vector>

namespace pack::scene {

struct P2 {
    double x, z;
};

struct P3 {
    double x, y, z;
};

// An axis-aligned rectangle on the ground, x0 < x1 and z0 < z1.
struct Rect {
    double x0, z0, x1, z1;
    bool contains(P2 p, double margin = 0) const {
        return p.x >= x0 - margin && p.x <= x1 + margin && p.z >= z0 - margin && p.z <= z1 + margin;
    }
};

enum class Marking { Plain, OneLane, TwoLanes };

struct Street {
    Rect area;
    bool alongZ;  // the markings run along z (else along x)
    Marking marking;
};

enum class Facade { Depot, Garage, BrickA, BrickB, Glass };

struct Building {
    Rect foot;
    double height;
    Facade facade;
};

// A dark doorway drawn just in front of a building wall; the riders drive through it.
struct Door {
    P2 centre;        // on the wall line
    bool wallAlongZ;  // the wall runs along z (an east or west wall), else along x
    double outward;   // +1 or -1: the side of the wall the door faces (x for east/west walls, z else)
    double width, height;
};

struct Tree {
    P2 base;
    double height;
};

// One corner of a route: the riders turn there on an arc of the given radius (0 at the ends).
struct Waypoint {
    P2 at;
    double radius;
};

struct Layout {
    std::vector<Street> streets;
    std::vector<Rect> plazas;  // paved squares
    std::vector<Building> buildings;
    std::vector<Door> doors;
    std::vector<Tree> trees;
    std::vector<Waypoint> leadRoute;    // street_2: 250 samples
    std::vector<Waypoint> secondRoute;  // street: 450 samples
};

// The one town, built on first use.
const Layout& townLayout();

constexpr double streetHeight = 0.0;   // the road surface; the riders' wheels touch y = 0 of their model
constexpr double groundHeight = -0.1;  // grass lies a little below the roads, so they never fight for depth
constexpr double depotHeight = 13.0;

// Sample positions of a route: sampleCount + 1 points evenly spaced along the rounded polyline (the
// last one is the route's end, which the sampled path never hands out), at street height.
std::vector<P3> sampleRoute(const std::vector<Waypoint>& route, int sampleCount);

// Index of the building whose footprint holds p (shrunk by `inset`), or -1.
int buildingAt(const Layout& layout, P2 p, double inset = 0);

}  // namespace pack::scene
