// scenery/ground_sheet.cpp -- the terrain's up-facing sheet, its boundary and a grid to query it.
#include "scenery/ground_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "assets/position_hash.h"

namespace {

// A face is kept when its unit normal's y exceeds this: one that stands almost on edge, whose
// facing the arithmetic could get wrong, is left out of the sheet.
constexpr double minimumUpness = 1e-6;
// The grid's side is at most this many cells; about two faces a cell otherwise.
constexpr int maximumCells = 1024;

using positionhash::hashEdge;
using positionhash::samePosition;

// Twice the area in the xz plane of the triangle a, b, c: positive when it winds counter-clockwise
// seen from above.
double upArea(const Vec3* c) {
    return (double(c[1].z) - c[0].z) * (double(c[2].x) - c[0].x) - (double(c[1].x) - c[0].x) * (double(c[2].z) - c[0].z);
}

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

double squaredSegmentDistance(const GroundSheet::Segment& s, double x, double z) {
    const double dx = s.x1 - s.x0, dz = s.z1 - s.z0;
    const double length2 = dx * dx + dz * dz;
    double t = length2 > 0 ? ((x - s.x0) * dx + (z - s.z0) * dz) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = s.x0 + t * dx - x, ez = s.z0 + t * dz - z;
    return ex * ex + ez * ez;
}

}  // namespace

GroundSheet::GroundSheet(const Model3ds& model, float floorHeight) : floor(floorHeight) {
    // The up-facing faces, object by object: object `o`'s are up[upStart[o]] to up[upStart[o + 1]].
    struct UpFace {
        uint32_t object, face;
    };
    const int objectCount = existingObjects(model);
    std::vector<UpFace> up;
    std::vector<size_t> upStart(static_cast<size_t>(objectCount) + 1, 0);
    size_t total = 0;
    for (int i = 0; i < objectCount; ++i)
        total += static_cast<size_t>(std::max(model.objects[i].faceCount, 0));
    up.reserve(total);
    for (int i = 0; i < objectCount; ++i) {
        const MeshObject& object = model.objects[i];
        upStart[i] = up.size();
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
            if (ny > 0 && ny * ny > minimumUpness * minimumUpness * (nx * nx + ny * ny + nz * nz))
                up.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(f)});
        }
    }
    upStart[objectCount] = up.size();
    if (up.empty())
        return;
    // An edge use is face * 3 + k: the edge of up-face `face` from its corner k to corner k + 1.
    auto corners = [&](uint32_t f) {
        return &model.objects[up[f].object].cornerVertices[static_cast<size_t>(up[f].face) * 3];
    };
    auto start = [&](uint32_t use) { return corners(use / 3)[use % 3]; };
    auto finish = [&](uint32_t use) { return corners(use / 3)[(use % 3 + 1) % 3]; };

    // Faces that share an edge join one group. Every face winds counter-clockwise seen from
    // above, so two faces that run along their shared edge in opposite directions lie on opposite
    // sides of it: the sheet goes on across it, and the number of layers stays the same. An edge
    // with one face, with two that run the same way (a fold) or with more than two is where that
    // number may change: an open edge.
    std::vector<int> parent(up.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<uint32_t> openEdges;  // one use of each open edge
    auto join = [&](const std::vector<uint32_t>& edge) {
        for (uint32_t v : edge)
            parent[findRoot(parent, static_cast<int>(v / 3))] = findRoot(parent, static_cast<int>(edge[0] / 3));
        if (edge.size() != 2 || samePosition(start(edge[0]), start(edge[1])))
            openEdges.push_back(edge[0]);
    };

    // Within an object, faces that share corner numbers share the edge; the rest of the uses,
    // alone in their object, are matched by position below (texture seams, edges between objects,
    // faces whose corner numbers are out of range).
    std::vector<uint32_t> loose, edge, incidence, incident;
    std::vector<std::array<int, 4>> numbers;  // each up-face's corner numbers, the first repeated
    for (int o = 0; o < objectCount; ++o) {
        const MeshObject& object = model.objects[o];
        const size_t first = upStart[o], last = upStart[o + 1];
        if (first == last)
            continue;
        numbers.resize(last - first);
        for (size_t f = first; f < last; ++f) {
            const Face* face = object.faces ? &object.faces[up[f].face] : nullptr;
            const bool inRange = face && faceInRange(object, *face);
            for (int k = 0; k < 4; ++k)
                numbers[f - first][k] = inRange ? face->vertexIndex[k % 3] : -1;
        }
        auto index = [&](size_t f, int k) { return numbers[f - first][k]; };
        auto numbered = [&](size_t f) { return numbers[f - first][0] >= 0; };
        // The up-faces at each vertex v: counted into incidence[v + 1], summed up to where v's
        // faces end, then placed from there backwards, which leaves them from incidence[v + 1] to
        // incidence[v + 2].
        incidence.assign(static_cast<size_t>(object.vertexCount) + 2, 0);
        for (size_t f = first; f < last; ++f)
            if (numbered(f))
                for (int k = 0; k < 3; ++k)
                    ++incidence[static_cast<size_t>(index(f, k)) + 1];
        for (size_t v = 1; v < incidence.size(); ++v)
            incidence[v] += incidence[v - 1];
        incident.resize(incidence.back());
        for (size_t f = last; f-- > first;)
            if (numbered(f))
                for (int k = 0; k < 3; ++k)
                    incident[--incidence[static_cast<size_t>(index(f, k)) + 1]] = static_cast<uint32_t>(f);
        for (size_t f = first; f < last; ++f) {
            if (!numbered(f)) {
                for (uint32_t k = 0; k < 3; ++k)
                    loose.push_back(static_cast<uint32_t>(f * 3 + k));
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const int i = index(f, k), j = index(f, k + 1);
                edge.clear();
                bool seenBefore = false;
                for (uint32_t n = incidence[i + 1]; n < incidence[static_cast<size_t>(i) + 2]; ++n) {
                    const size_t g = incident[n];
                    const std::array<int, 4>& c = numbers[g - first];
                    for (int m = 0; m < 3; ++m) {
                        const int a = c[m], b = c[m + 1];
                        if ((a == i && b == j) || (a == j && b == i)) {
                            edge.push_back(static_cast<uint32_t>(g * 3 + m));
                            seenBefore = seenBefore || g < f;
                        }
                    }
                }
                if (seenBefore)
                    continue;  // handled from the first face that uses it
                if (edge.size() == 1)
                    loose.push_back(edge[0]);
                else
                    join(edge);
            }
        }
    }
    // The loose uses by position: one sort brings each edge's uses together (a key is the edge's
    // hash, the same for both directions of travel, above the use's number; two edges that share
    // a hash are told apart by their positions).
    std::vector<uint64_t> keys(loose.size());
    for (size_t n = 0; n < loose.size(); ++n)
        keys[n] = (hashEdge(start(loose[n]), finish(loose[n])) & 0xFFFFFFFF00000000ull) |
                  loose[n];
    std::sort(keys.begin(), keys.end());
    std::vector<char> taken;
    for (size_t i = 0; i < keys.size();) {
        size_t end = i + 1;
        while (end < keys.size() && keys[end] >> 32 == keys[i] >> 32)
            ++end;
        taken.assign(end - i, 0);
        for (size_t a = i; a < end; ++a) {
            if (taken[a - i])
                continue;
            const uint32_t u = static_cast<uint32_t>(keys[a]);
            edge.assign(1, u);
            for (size_t b = a + 1; b < end; ++b) {
                const uint32_t v = static_cast<uint32_t>(keys[b]);
                const bool same = (samePosition(start(u), start(v)) && samePosition(finish(u), finish(v))) ||
                                  (samePosition(start(u), finish(v)) && samePosition(finish(u), start(v)));
                if (!taken[b - i] && same) {
                    edge.push_back(v);
                    taken[b - i] = 1;
                }
            }
            join(edge);
        }
        i = end;
    }

    // The group that reaches the floor and covers the most ground.
    std::vector<float> area(up.size(), 0);
    std::vector<char> reachesFloor(up.size(), 0);
    for (size_t f = 0; f < up.size(); ++f) {
        const int root = parent[f] = findRoot(parent, static_cast<int>(f));
        const Vec3* c = corners(static_cast<uint32_t>(f));
        area[root] += static_cast<float>(upArea(c));
        for (int k = 0; k < 3; ++k)
            reachesFloor[root] |= c[k].y == floorHeight;
    }
    int chosen = -1;
    for (size_t r = 0; r < up.size(); ++r)
        if (reachesFloor[r] && (chosen < 0 || area[r] > area[chosen]))
            chosen = static_cast<int>(r);
    if (chosen < 0)
        return;

    faces.reserve(static_cast<size_t>(std::count(parent.begin(), parent.end(), chosen)));
    for (size_t f = 0; f < up.size(); ++f) {
        if (parent[f] != chosen)
            continue;
        const Vec3* c = corners(static_cast<uint32_t>(f));
        faces.push_back({{c[0].x, c[1].x, c[2].x}, {c[0].z, c[1].z, c[2].z}, std::max({c[0].y, c[1].y, c[2].y})});
    }
    for (uint32_t u : openEdges)
        if (parent[u / 3] == chosen) {
            const Vec3 a = start(u), b = finish(u);
            boundaryEdges.push_back({a.x, a.z, b.x, b.z});
        }
    buildGrid();
}

void GroundSheet::buildGrid() {
    double minX = faces[0].minX(), maxX = faces[0].maxX(), minZ = faces[0].minZ(), maxZ = faces[0].maxZ();
    for (const SheetFace& f : faces) {
        minX = std::min<double>(minX, f.minX());
        maxX = std::max<double>(maxX, f.maxX());
        minZ = std::min<double>(minZ, f.minZ());
        maxZ = std::max<double>(maxZ, f.maxZ());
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
            const int i0 = cellX(s.minX()), i1 = cellX(s.maxX()), j0 = cellZ(s.minZ()), j1 = cellZ(s.maxZ());
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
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
    const double cell = (x - gridX) / cellSize;
    return !(cell >= 1) ? 0 : cell >= columns ? columns - 1 : static_cast<int>(cell);
}

int GroundSheet::cellZ(double z) const {
    const double cell = (z - gridZ) / cellSize;
    return !(cell >= 1) ? 0 : cell >= rows ? rows - 1 : static_cast<int>(cell);
}

int GroundSheet::layersAt(double x, double z) const {
    if (faces.empty() || !std::isfinite(x) || !std::isfinite(z))
        return faces.empty() ? 0 : -1;
    const size_t cell = static_cast<size_t>(cellZ(z)) * columns + cellX(x);
    int layers = 0;
    for (uint32_t n = cellStart[cell]; n < cellStart[cell + 1]; ++n) {
        const SheetFace& s = faces[cellFaces[n]];
        if (x < s.minX() - edgeTolerance || x > s.maxX() + edgeTolerance || z < s.minZ() - edgeTolerance ||
            z > s.maxZ() + edgeTolerance)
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
                if (s.maxX() >= x0 && s.minX() <= x1 && s.maxZ() >= z0 && s.minZ() <= z1)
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
        nearest = std::min(nearest, squaredSegmentDistance(s, x, z));
    return std::sqrt(nearest);
}
