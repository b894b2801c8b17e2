// scenery/ground_sheet.h -- the terrain's ground as seen from above: the drawn faces that face up,
// joined by the edges they share, where that sheet ends, and how many layers of it lie over a point.
//
// Pure geometry, no OpenGL; world units, y up. Built once at the hand-off and only read after.
// It tells where the terrain is sure to hide what lies below its lowest point: over a stretch of
// the xz plane that the sheet covers exactly once, the sheet is one unbroken surface, drawn and
// facing every eye above it, so a line of sight from such an eye down through it meets it first.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/model3ds.h"

class GroundSheet {
public:
    struct Segment {
        double x0, z0, x1, z1;  // the ends of an edge in the xz plane
    };

    // Points nearer than this (world units) to a face's edge count as undecided: a few million
    // times what the arithmetic can get wrong for coordinates of a few thousand units.
    static constexpr double edgeTolerance = 1e-6;

    GroundSheet() = default;  // no sheet
    // The faces of `model`'s corner arrays (as the terrain draws them) whose winding normal points
    // up (y > 0: seen from above they are counter-clockwise, front faces), linked where two share
    // an edge: by corner numbers within an object, else by exact positions, as the actors'
    // neighbour search matches edges (texture seams, edges between objects). Of the linked
    // groups that reach down to `floorHeight` (a corner at exactly that height), the one covering
    // the largest area of the xz plane is the sheet: the ground itself, not the small up-facing
    // pieces that stand on it (tree trunks, the hidden triangles inside walls), which would lie
    // over it a second time. Faces with a coordinate that is not finite are left out.
    GroundSheet(const Model3ds& model, float floorHeight);

    bool empty() const { return faces.empty(); }
    float floorHeight() const { return floor; }
    size_t faceCount() const { return faces.size(); }
    // Where the sheet ends: every edge of its faces except those shared by exactly two of them
    // that lie on opposite sides of it in the xz plane. Across any other edge the number of
    // layers stays the same.
    const std::vector<Segment>& boundary() const { return boundaryEdges; }

    // How many faces of the sheet lie over (x, z); -1 when the point is within edgeTolerance of
    // an edge of one of them, where the count is not to be trusted.
    int layersAt(double x, double z) const;
    // The greatest height of the sheet's faces whose xz bounds meet the square of half-width
    // `radius` round (x, z), which holds the disc of that radius; minus infinity when none does,
    // infinity for an argument that is not finite.
    double highestNear(double x, double z, double radius) const;
    // The xz distance from (x, z) to the nearest boundary edge; infinity when there is none, 0 for
    // a point that is not finite.
    double distanceToBoundary(double x, double z) const;

private:
    // The corners as drawn (floats), read in double precision.
    struct SheetFace {
        float x[3], z[3];
        float maxY;
        float minX() const { return std::min({x[0], x[1], x[2]}); }
        float maxX() const { return std::max({x[0], x[1], x[2]}); }
        float minZ() const { return std::min({z[0], z[1], z[2]}); }
        float maxZ() const { return std::max({z[0], z[1], z[2]}); }
    };

    void buildGrid();
    // The grid cell of a coordinate, clamped to the grid.
    int cellX(double x) const;
    int cellZ(double z) const;

    float floor = 0;
    std::vector<SheetFace> faces;
    std::vector<Segment> boundaryEdges;
    // A coarse grid over the sheet's xz bounds: cell (i, j) lists, from cellStart[j * columns + i]
    // to the next start, the faces whose bounds meet it.
    double gridX = 0, gridZ = 0, cellSize = 1;
    int columns = 0, rows = 0;
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellFaces;
};
