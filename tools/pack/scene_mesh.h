// tools/pack/scene_mesh.h -- closed solids and textured quads appended to a pack::Mesh.
//
// Every solid is closed and two-manifold (each edge joins exactly two of its triangles, matched by
// position) and its triangles face outwards, counter-clockwise seen from outside, so that shadow
// volumes find clean silhouettes. Solids put into one mesh may overlap but must not share an edge.
// Smooth solids share their vertices; boxes give each side its own, so their edges look hard.
// Solids take their texture coordinates from palette swatches (one per solid, or per face where a
// paint is given), or from a mapping (the lathe).
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tools/pack/scene_layout.h"
#include "tools/writers/pack_model.h"

namespace pack::scene {

struct Swatch {
    float u, v;
};

// Appends a vertex and returns its index; the mesh must stay within 65535 vertices.
uint16_t addVertex(Mesh& mesh, P3 p, Swatch uv);
// Appends triangle a, b, c turned so that it faces away from `inside`.
void addFacingAway(Mesh& mesh, uint16_t a, uint16_t b, uint16_t c, P3 inside);

// A cylinder from a to b (radius ra at a, rb at b) with flat caps.
void addTube(Mesh& mesh, P3 a, P3 b, double ra, double rb, int sides, Swatch uv);
// The same in coloured bands: (t, colour) pairs, each band running from the previous t (0 at a)
// to its own (the last one 1, at b).
void addTube(Mesh& mesh, P3 a, P3 b, double ra, double rb, int sides,
             const std::vector<std::pair<double, Swatch>>& bands);
// An ellipsoid with its poles on the y axis.
void addEllipsoid(Mesh& mesh, P3 centre, P3 radii, int around, int rings, Swatch uv);
// The same, each face coloured by `paint` of the direction from the centre to the face's middle
// on the unit sphere (before the radii stretch it). Faces of different colours get their own
// vertices where they meet, so the colours do not bleed; the solid stays closed by position.
using Paint = std::function<Swatch(P3 direction)>;
void addEllipsoid(Mesh& mesh, P3 centre, P3 radii, int around, int rings, const Paint& paint);
// A solid of revolution about the x axis through `centre`: `profile` holds (x offset, radius)
// pairs from its -x end over the rim to its +x end, the first and last with radius 0 (they close
// the ends). Every vertex gets texture coordinates from `mapping` of its x offset, radius and angle.
using LatheMapping = std::function<Swatch(double x, double radius, double angle)>;
void addLatheX(Mesh& mesh, P3 centre, const std::vector<std::pair<double, double>>& profile, int around,
               const LatheMapping& mapping);
// A box of the given half sizes, axis-aligned.
void addBox(Mesh& mesh, P3 centre, P3 half, Swatch uv);
// A quad with its own four vertices and texture coordinates, corners counter-clockwise seen from
// the side it faces.
void addQuad(Mesh& mesh, const P3 corners[4], const float uvs[4][2]);

P3 operator+(P3 a, P3 b);
P3 operator-(P3 a, P3 b);
P3 operator*(P3 a, double s);
P3 cross(P3 a, P3 b);
double dot(P3 a, P3 b);
P3 normalized(P3 a);

}  // namespace pack::scene
