// tools/pack/scene_mesh.cpp -- closed solids and textured quads appended to a pack::Mesh.
#include "tools/pack/scene_mesh.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "tools/writers/tool_error.h"

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;

// Two directions square to `axis` and to each other, (u, v, axis) right-handed.
void frameAround(P3 axis, P3& u, P3& v) {
    // Scaling to unit length first makes the 0.9 test below independent of how long the axis is. A
    // zero axis has no direction and would yield NaN.
    const P3 w = normalized(axis);
    // The reference must not be parallel to w, or the cross product vanishes. An upright axis such
    // as (0, 1, 0) therefore takes x, which gives u = (0, 0, 1) and v = (1, 0, 0).
    const P3 reference = std::fabs(w.y) < 0.9 ? P3{0, 1, 0} : P3{1, 0, 0};
    u = normalized(cross(reference, w));
    v = cross(w, u);
}

}  // namespace

P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator*(P3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
// Right-handed: x cross y is z. The winding tests below depend on this sign.
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The argument must not be zero: the division by its length would fill the result with infinities
// or NaN.
P3 normalized(P3 a) { return a * (1 / std::sqrt(dot(a, a))); }

uint16_t addVertex(Mesh& mesh, P3 p, Swatch uv) {
    // Checked before the append, so the largest index handed out is 65534 and the cast to uint16_t
    // below loses nothing.
    if (mesh.vertices.size() >= 65535)
        failTool("mesh \"" + mesh.name + "\" needs more than 65535 vertices");
    mesh.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    // Texture coordinates share the vertex's index, so both arrays must grow together.
    mesh.texCoords.push_back({uv.u, uv.v});
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
}

void addFacingAway(Mesh& mesh, uint16_t a, uint16_t b, uint16_t c, P3 inside) {
    auto at = [&](uint16_t i) { return P3{mesh.vertices[i][0], mesh.vertices[i][1], mesh.vertices[i][2]}; };
    const P3 pa = at(a), pb = at(b), pc = at(c);
    const P3 normal = cross(pb - pa, pc - pa);
    const P3 middle = (pa + pb + pc) * (1.0 / 3);
    // The normal of the order a, b, c is compared with the direction from `inside` to the
    // triangle's middle. This is reliable for convex solids with `inside` in their interior. A
    // degenerate triangle gives 0 and keeps its order.
    if (dot(normal, middle - inside) >= 0)
        mesh.faces.push_back({a, b, c});
    else
        mesh.faces.push_back({a, c, b});
}

void addTube(Mesh& mesh, P3 a, P3 b, double ra, double rb, int sides, Swatch uv) {
    addTube(mesh, a, b, ra, rb, sides, {{1.0, uv}});
}

// `bands` must not be empty, and its t values must rise to exactly 1, or the last band would not
// meet the cap at b. With 8 sides and one band the tube has 34 vertices and 32 triangles.
void addTube(Mesh& mesh, P3 a, P3 b, double ra, double rb, int sides,
             const std::vector<std::pair<double, Swatch>>& bands) {
    P3 u, v;
    frameAround(b - a, u, v);
    // The middle of the axis lies inside the tube, so it can orient both the sides and the caps.
    const P3 middle = (a + b) * 0.5;
    // Equal t gives bit-identical positions, whatever the colour. Neighbouring bands and the caps
    // thus stay joined by position although they share no vertices.
    auto ringOf = [&](double t, Swatch uv) {
        std::vector<uint16_t> ring;
        const P3 c = a + (b - a) * t;
        const double r = ra + (rb - ra) * t;
        for (int i = 0; i < sides; ++i) {
            const double angle = 2 * pi * i / sides;
            ring.push_back(addVertex(mesh, c + (u * std::cos(angle) + v * std::sin(angle)) * r, uv));
        }
        return ring;
    };
    double from = 0;
    for (const auto& band : bands) {
        // Each band has its own rings, so the colours meet at a hard edge.
        const std::vector<uint16_t> lower = ringOf(from, band.second),
                                    upper = ringOf(band.first, band.second);
        for (int i = 0; i < sides; ++i) {
            const int j = (i + 1) % sides;
            addFacingAway(mesh, lower[i], lower[j], upper[j], middle);
            addFacingAway(mesh, lower[i], upper[j], upper[i], middle);
        }
        from = band.first;
    }
    // The caps get their own rings too: the rim is a hard edge.
    const std::vector<uint16_t> capA = ringOf(0, bands.front().second), capB = ringOf(1, bands.back().second);
    const uint16_t centreA = addVertex(mesh, a, bands.front().second);
    const uint16_t centreB = addVertex(mesh, b, bands.back().second);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        addFacingAway(mesh, centreA, capA[i], capA[j], middle);
        addFacingAway(mesh, centreB, capB[i], capB[j], middle);
    }
}

void addEllipsoid(Mesh& mesh, P3 centre, P3 radii, int around, int rings, Swatch uv) {
    addEllipsoid(mesh, centre, radii, around, rings, [uv](P3) { return uv; });
}

void addEllipsoid(Mesh& mesh, P3 centre, P3 radii, int around, int rings, const Paint& paint) {
    // Grid point (ring, around) on the unit sphere; ring 0 is the top pole, ring `rings` the bottom.
    auto unit = [&](int j, int i) {
        // The modulo makes column `around` the same as column 0. Without it the seam would be
        // computed at 2 pi, where rounding puts the points slightly off.
        const double phi = pi * j / rings, t = 2 * pi * (i % around) / around;
        return P3{std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t)};
    };
    // All columns meet in one point at a pole, so they are folded into column 0 and share its
    // vertex.
    auto pole = [&](int j, int i) { return (j == 0 || j == rings) ? 0 : i % around; };
    // One vertex per grid point and colour: (ring, around, u, v).
    std::map<std::tuple<int, int, float, float>, uint16_t> made;
    auto vertexAt = [&](int j, int i, Swatch uv) {
        // The colour is part of the key: faces of one colour share a vertex, while a face of
        // another colour gets a new one at the same position.
        const auto key = std::make_tuple(j, pole(j, i), uv.u, uv.v);
        const auto found = made.find(key);
        if (found != made.end())
            return found->second;
        const P3 n = unit(j, pole(j, i));
        const uint16_t index = addVertex(mesh, centre + P3{radii.x * n.x, radii.y * n.y, radii.z * n.z}, uv);
        made.emplace(key, index);
        return index;
    };
    auto face = [&](int j0, int i0, int j1, int i1, int j2, int i2) {
        const P3 middle = normalized(unit(j0, i0) + unit(j1, i1) + unit(j2, i2));
        // The paint is asked once per face, so all three corners carry the same swatch.
        const Swatch uv = paint(middle);
        addFacingAway(mesh, vertexAt(j0, i0, uv), vertexAt(j1, i1, uv), vertexAt(j2, i2, uv), centre);
    };
    // Each column is a triangle at either pole with quads split in two between them. With around =
    // 12 and rings = 8 that is 12 * (2 + 2 * 6) = 168 triangles. `rings` must be at least 2.
    for (int i = 0; i < around; ++i) {
        const int k = i + 1;
        face(0, i, 1, i, 1, k);
        for (int j = 1; j + 1 < rings; ++j) {
            face(j, i, j, k, j + 1, k);
            face(j, i, j + 1, k, j + 1, i);
        }
        face(rings, i, rings - 1, i, rings - 1, k);
    }
}

// The profile needs at least three points, since the two ends are single vertices and a ring must
// lie between them. Its order sets the winding: listed from +x to -x, the solid would be inside
// out.
void addLatheX(Mesh& mesh, P3 centre, const std::vector<std::pair<double, double>>& profile, int around,
               const LatheMapping& mapping) {
    const int last = static_cast<int>(profile.size()) - 1;
    std::vector<std::vector<uint16_t>> ring(profile.size());
    for (int k = 0; k <= last; ++k) {
        const double x = profile[k].first, r = profile[k].second;
        const int count = (k == 0 || k == last) ? 1 : around;
        for (int i = 0; i < count; ++i) {
            const double t = 2 * pi * i / around;
            ring[k].push_back(
                addVertex(mesh, centre + P3{x, r * std::cos(t), r * std::sin(t)}, mapping(x, r, t)));
        }
    }
    for (int k = 0; k < last; ++k)
        for (int i = 0; i < around; ++i) {
            // The last slice reuses the vertices of angle 0, so a mapping should return to its
            // starting value after a full turn. One that grew steadily with the angle would run
            // backwards across this slice.
            const int j = (i + 1) % around;
            // An end holds one vertex, which stands for every angle.
            const auto at = [&](int kk, int ii) { return ring[kk][ring[kk].size() == 1 ? 0 : ii]; };
            // With the angle growing and the profile running from -x over the rim to +x, the
            // surface's (d/d angle) x (d/d profile) points outwards: wind every face that way.
            if (k == 0) {
                mesh.faces.push_back({at(0, i), at(1, j), at(1, i)});
            } else if (k + 1 == last) {
                mesh.faces.push_back({at(k, i), at(k, j), at(last, i)});
            } else {
                mesh.faces.push_back({at(k, i), at(k, j), at(k + 1, j)});
                mesh.faces.push_back({at(k, i), at(k + 1, j), at(k + 1, i)});
            }
        }
}

namespace {

// The six sides of a box given by its eight corners (bit 0: +first axis, bit 1: +second, bit 2:
// +third), each side with its own four vertices.
void addCorners(Mesh& mesh, const P3 corner[8], Swatch uv) {
    // Each row walks round one side, with neighbouring corners differing in a single bit, so
    // cutting along the first and third corners gives two proper triangles. The direction of the
    // walk does not matter, as addFacingAway settles it.
    const int sides[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    P3 inside{0, 0, 0};
    for (int i = 0; i < 8; ++i)
        inside = inside + corner[i] * 0.125;
    for (const auto& side : sides) {
        uint16_t v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = addVertex(mesh, corner[side[k]], uv);
        addFacingAway(mesh, v[0], v[1], v[2], inside);
        addFacingAway(mesh, v[0], v[2], v[3], inside);
    }
}

}  // namespace

void addBox(Mesh& mesh, P3 centre, P3 half, Swatch uv) {
    P3 corner[8];
    // Corner 5 is binary 101, hence +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corner[i] =
            centre + P3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    addCorners(mesh, corner, uv);
}

// There is no inside point here, so the corner order alone decides which way the quad faces. It is
// cut along the diagonal from corner 0 to corner 2.
void addQuad(Mesh& mesh, const P3 corners[4], const float uvs[4][2]) {
    uint16_t v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = addVertex(mesh, corners[k], {uvs[k][0], uvs[k][1]});
    mesh.faces.push_back({v[0], v[1], v[2]});
    mesh.faces.push_back({v[0], v[2], v[3]});
}

}  // namespace pack::scene
