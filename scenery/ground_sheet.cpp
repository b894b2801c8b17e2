// scenery/ground_sheet.cpp -- the terrain's up-facing sheet, its boundary and a grid to query it.
#include "scenery/ground_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// A face is kept when its unit normal's y exceeds this: one that stands almost on edge, whose
// facing the arithmetic could get wrong, is left out of the sheet.
constexpr double minimumUpness = 1e-6;
// The grid's side is at most this many cells; about two faces a cell otherwise.
constexpr int maximumCells = 1024;

// Float equality as a bit pattern: +0 and -0 become one pattern (callers exclude NaN).
uint32_t canonicalBits(float value) {
    if (value == 0.0f)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// Equal positions (as floats compare) hash alike.
uint64_t hashPosition(Vec3 v) {
    const uint64_t xy = (static_cast<uint64_t>(canonicalBits(v.x)) << 32) | canonicalBits(v.y);
    return mix(mix(xy) ^ canonicalBits(v.z));
}

bool samePosition(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// An up-facing face of the model: its three corners in the model's corner array.
struct Candidate {
    const Vec3* corner;
    double area;  // in the xz plane
};

// Edge k of a face (from its corner k to corner k + 1), with a hash that is the same for both
// directions of travel.
struct EdgeUse {
    uint64_t hash;
    uint32_t use;  // face * 3 + k
};

// The y of the cross product (b - a) x (p - a) of xz points: twice the signed area of a, b, p,
// positive when p lies to the left of a -> b as the sheet's faces wind.
double turn(double ax, double az, double bx, double bz, double px, double pz) {
    return (bz - az) * (px - ax) - (bx - ax) * (pz - az);
}

int findRoot(std::vector<int>& parent, int i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

double segmentDistance(const GroundSheet::Segment& s, double x, double z) {
    const double dx = s.x1 - s.x0, dz = s.z1 - s.z0;
    const double length2 = dx * dx + dz * dz;
    double t = length2 > 0 ? ((x - s.x0) * dx + (z - s.z0) * dz) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(s.x0 + t * dx - x, s.z0 + t * dz - z);
}

}  // namespace

GroundSheet::GroundSheet(const Model3ds& model, float floorHeight) : floor(floorHeight) {
    std::vector<Candidate> up;
    size_t total = 0;
    for (int i = 0; i < existingObjects(model); ++i)
        total += static_cast<size_t>(std::max(model.objects[i].faceCount, 0));
    up.reserve(total);
    for (int i = 0; i < existingObjects(model); ++i) {
        const MeshObject& object = model.objects[i];
        if (object.faceCount <= 0 || !object.cornerVertices)
            continue;
        for (int f = 0; f < object.faceCount; ++f) {
            const Vec3* c = &object.cornerVertices[static_cast<size_t>(f) * 3];
            bool finite = true;
            for (int k = 0; k < 3; ++k)
                finite = finite && std::isfinite(c[k].x) && std::isfinite(c[k].y) && std::isfinite(c[k].z);
            if (!finite)
                continue;
            const double ax = double(c[1].x) - c[0].x, ay = double(c[1].y) - c[0].y,
                         az = double(c[1].z) - c[0].z;
            const double bx = double(c[2].x) - c[0].x, by = double(c[2].y) - c[0].y,
                         bz = double(c[2].z) - c[0].z;
            const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
            if (!(ny > minimumUpness * std::sqrt(nx * nx + ny * ny + nz * nz)))
                continue;
            up.push_back({c, ny / 2});
        }
    }
    if (up.empty())
        return;
    auto start = [&up](uint32_t use) { return up[use / 3].corner[use % 3]; };
    auto finish = [&up](uint32_t use) { return up[use / 3].corner[(use % 3 + 1) % 3]; };

    // One sort of the edges by hash brings each edge's uses together (a hash that two different
    // edges share is told apart by their positions below).
    std::vector<EdgeUse> uses(up.size() * 3);
    for (uint32_t u = 0; u < uses.size(); ++u)
        uses[u] = {mix(hashPosition(start(u)) + hashPosition(finish(u))), u};
    std::sort(uses.begin(), uses.end(), [](const EdgeUse& a, const EdgeUse& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.use < b.use;
    });

    // Faces that share an edge join one group. Every face winds counter-clockwise seen from
    // above, so two faces that run along their shared edge in opposite directions lie on opposite
    // sides of it: the sheet goes on across it. An edge with one face, with two running the same
    // way (a fold) or with more than two is where the number of layers changes: an open edge.
    std::vector<int> parent(up.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<uint32_t> openEdges, edge;
    auto sameEdge = [&](uint32_t u, uint32_t v) {
        return (samePosition(start(u), start(v)) && samePosition(finish(u), finish(v))) ||
               (samePosition(start(u), finish(v)) && samePosition(finish(u), start(v)));
    };
    for (size_t i = 0; i < uses.size();) {
        size_t end = i + 1;
        while (end < uses.size() && uses[end].hash == uses[i].hash)
            ++end;
        // Within one hash, the uses of each edge in turn.
        for (size_t a = i; a < end; ++a) {
            if (uses[a].hash != uses[i].hash)
                continue;
            edge.assign(1, uses[a].use);
            for (size_t b = a + 1; b < end; ++b)
                if (uses[b].hash == uses[i].hash && sameEdge(uses[a].use, uses[b].use)) {
                    edge.push_back(uses[b].use);
                    uses[b].hash = ~uses[i].hash;  // taken
                }
            for (uint32_t v : edge)
                parent[findRoot(parent, v / 3)] = findRoot(parent, edge[0] / 3);
            const bool continues = edge.size() == 2 && samePosition(start(edge[0]), finish(edge[1]));
            if (!continues)
                openEdges.push_back(edge[0]);
        }
        i = end;
    }

    // The group that reaches the floor and covers the most ground.
    std::vector<double> area(up.size(), 0);
    std::vector<char> reachesFloor(up.size(), 0);
    for (size_t f = 0; f < up.size(); ++f) {
        const int root = findRoot(parent, static_cast<int>(f));
        area[root] += up[f].area;
        for (int k = 0; k < 3; ++k)
            reachesFloor[root] |= up[f].corner[k].y == floorHeight;
    }
    int chosen = -1;
    for (size_t r = 0; r < up.size(); ++r)
        if (reachesFloor[r] && (chosen < 0 || area[r] > area[chosen]))
            chosen = static_cast<int>(r);
    if (chosen < 0)
        return;

    size_t count = 0;
    for (size_t f = 0; f < up.size(); ++f)
        count += findRoot(parent, static_cast<int>(f)) == chosen;
    faces.reserve(count);
    for (size_t f = 0; f < up.size(); ++f) {
        if (findRoot(parent, static_cast<int>(f)) != chosen)
            continue;
        SheetFace s;
        const Vec3* c = up[f].corner;
        for (int k = 0; k < 3; ++k) {
            s.x[k] = c[k].x;
            s.z[k] = c[k].z;
        }
        s.minX = std::min({s.x[0], s.x[1], s.x[2]});
        s.maxX = std::max({s.x[0], s.x[1], s.x[2]});
        s.minZ = std::min({s.z[0], s.z[1], s.z[2]});
        s.maxZ = std::max({s.z[0], s.z[1], s.z[2]});
        s.maxY = std::max({c[0].y, c[1].y, c[2].y});
        faces.push_back(s);
    }
    for (uint32_t u : openEdges)
        if (findRoot(parent, u / 3) == chosen) {
            const Vec3 a = start(u), b = finish(u);
            boundaryEdges.push_back({a.x, a.z, b.x, b.z});
        }
    buildGrid();
}

void GroundSheet::buildGrid() {
    double minX = faces[0].minX, maxX = faces[0].maxX, minZ = faces[0].minZ, maxZ = faces[0].maxZ;
    for (const SheetFace& f : faces) {
        minX = std::min<double>(minX, f.minX);
        maxX = std::max<double>(maxX, f.maxX);
        minZ = std::min<double>(minZ, f.minZ);
        maxZ = std::max<double>(maxZ, f.maxZ);
    }
    const double width = maxX - minX, depth = maxZ - minZ;
    const double wanted = std::max<double>(1, static_cast<double>(faces.size()) / 2);
    cellSize = std::max({std::sqrt(width * depth / wanted), width / maximumCells, depth / maximumCells,
                         std::numeric_limits<double>::min()});
    if (!std::isfinite(cellSize) || cellSize <= 0)
        cellSize = 1;
    gridX = minX;
    gridZ = minZ;
    columns = std::min(maximumCells, static_cast<int>(width / cellSize) + 1);
    rows = std::min(maximumCells, static_cast<int>(depth / cellSize) + 1);

    cellStart.assign(static_cast<size_t>(columns) * rows + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> fill;
        if (pass == 1) {
            for (size_t c = 1; c < cellStart.size(); ++c)
                cellStart[c] += cellStart[c - 1];
            cellFaces.resize(cellStart.back());
            fill.assign(cellStart.begin(), cellStart.end() - 1);
        }
        for (size_t f = 0; f < faces.size(); ++f) {
            const SheetFace& s = faces[f];
            for (int j = cellZ(s.minZ); j <= cellZ(s.maxZ); ++j)
                for (int i = cellX(s.minX); i <= cellX(s.maxX); ++i) {
                    const size_t cell = static_cast<size_t>(j) * columns + i;
                    if (pass == 0)
                        ++cellStart[cell + 1];
                    else
                        cellFaces[fill[cell]++] = static_cast<uint32_t>(f);
                }
        }
    }
}

int GroundSheet::cellX(double x) const {
    return static_cast<int>(std::clamp(std::floor((x - gridX) / cellSize), 0.0, double(columns - 1)));
}

int GroundSheet::cellZ(double z) const {
    return static_cast<int>(std::clamp(std::floor((z - gridZ) / cellSize), 0.0, double(rows - 1)));
}

int GroundSheet::layersAt(double x, double z) const {
    if (faces.empty() || !std::isfinite(x) || !std::isfinite(z))
        return faces.empty() ? 0 : -1;
    const size_t cell = static_cast<size_t>(cellZ(z)) * columns + cellX(x);
    int layers = 0;
    for (uint32_t n = cellStart[cell]; n < cellStart[cell + 1]; ++n) {
        const SheetFace& s = faces[cellFaces[n]];
        if (x < s.minX - edgeTolerance || x > s.maxX + edgeTolerance || z < s.minZ - edgeTolerance ||
            z > s.maxZ + edgeTolerance)
            continue;
        double nearest = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k) {
            const int e = (k + 1) % 3;
            const double length = std::hypot(double(s.x[e]) - s.x[k], double(s.z[e]) - s.z[k]);
            nearest = std::min(nearest, turn(s.x[k], s.z[k], s.x[e], s.z[e], x, z) / length);
        }
        if (nearest > edgeTolerance)
            ++layers;
        else if (nearest >= -edgeTolerance)
            return -1;
    }
    return layers;
}

double GroundSheet::highestNear(double x, double z, double radius) const {
    double highest = -std::numeric_limits<double>::infinity();
    if (faces.empty())
        return highest;
    if (!std::isfinite(x) || !std::isfinite(z) || !std::isfinite(radius))
        return std::numeric_limits<double>::infinity();
    const double x0 = x - radius, x1 = x + radius, z0 = z - radius, z1 = z + radius;
    for (int j = cellZ(z0); j <= cellZ(z1); ++j)
        for (int i = cellX(x0); i <= cellX(x1); ++i) {
            const size_t cell = static_cast<size_t>(j) * columns + i;
            for (uint32_t n = cellStart[cell]; n < cellStart[cell + 1]; ++n) {
                const SheetFace& s = faces[cellFaces[n]];
                if (s.maxX >= x0 && s.minX <= x1 && s.maxZ >= z0 && s.minZ <= z1)
                    highest = std::max<double>(highest, s.maxY);
            }
        }
    return highest;
}

double GroundSheet::distanceToBoundary(double x, double z) const {
    if (!std::isfinite(x) || !std::isfinite(z))
        return 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const Segment& s : boundaryEdges)
        nearest = std::min(nearest, segmentDistance(s, x, z));
    return nearest;
}
