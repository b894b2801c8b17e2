// actors/shadow_bounds.cpp -- window bounds of the shadow volumes above the ground, and the proof
// that the ground hides the rest; without OpenGL.
#include "actors/shadow_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Point {
    double x, y, z;
};

// Keeps clip w above this: the volumes' points behind the eye never reach the window.
constexpr double minimumW = 1e-6;

double at(const double m[16], int row, int column) { return m[column * 4 + row]; }

// An affine matrix times a point.
Point transform(const double m[16], const Point& v) {
    return {at(m, 0, 0) * v.x + at(m, 0, 1) * v.y + at(m, 0, 2) * v.z + at(m, 0, 3),
            at(m, 1, 0) * v.x + at(m, 1, 1) * v.y + at(m, 1, 2) * v.z + at(m, 1, 3),
            at(m, 2, 0) * v.x + at(m, 2, 1) * v.y + at(m, 2, 2) * v.z + at(m, 2, 3)};
}

Point toEye(const double m[16], const Vec3& v) { return transform(m, {v.x, v.y, v.z}); }

double side(const double plane[4], const Point& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// Keeps the near plane's corners clear of the ground by more than rounding (world units).
constexpr double nearClearance = 1e-6;
// The view's sides are widened by this fraction for the reach: a fragment's centre lies in the
// viewport, and what the clipper keeps is never more than a rounding outside the view.
constexpr double sideSlack = 1e-3;

// The inverse of a 4 x 4 matrix by Gauss-Jordan elimination with partial pivoting; false when it
// is singular or not finite.
bool invert(const double m[16], double out[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(m, r, c);
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (!(std::fabs(a[pivot][c]) > 0) || !std::isfinite(a[pivot][c]))
            return false;
        if (pivot != c)
            for (int k = 0; k < 8; ++k)
                std::swap(a[c][k], a[pivot][k]);
        const double scale = 1 / a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0)
                continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            out[c * 4 + r] = a[r][c + 4];
            if (!std::isfinite(out[c * 4 + r]))
                return false;
        }
    return true;
}

// A quad clipped by planes. Each plane adds at most one corner to a convex polygon, and a quad meets
// at most seven of them (the floor or below it, in front of the eye, the view's four sides); the
// room beyond that is for rounding that makes a nearly flat corner flip sides.
struct Polygon {
    static constexpr int capacity = 16;
    Point corner[capacity];
    int count = 0;
};

// One step of polygon clipping: the part of `in` on the kept side of the plane. That is `in` itself
// when the plane keeps all of it, else `out`, filled; null when it does not fit (the caller then
// treats the volume as unbounded).
const Polygon* clip(const Polygon& in, const double plane[4], Polygon& out) {
    double sides[Polygon::capacity];
    bool allKept = true;
    for (int i = 0; i < in.count; ++i) {
        sides[i] = side(plane, in.corner[i]);
        allKept = allKept && sides[i] >= 0;
    }
    if (allKept)
        return &in;
    out.count = 0;
    for (int i = 0; i < in.count; ++i) {
        const int next = (i + 1) % in.count;
        const Point& p = in.corner[i];
        const Point& q = in.corner[next];
        const double sp = sides[i], sq = sides[next];
        if (out.count + 2 > Polygon::capacity)
            return nullptr;
        if (sp >= 0)
            out.corner[out.count++] = p;
        if ((sp >= 0) != (sq >= 0)) {
            const double t = sp / (sp - sq);
            out.corner[out.count++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
        }
    }
    return &out;
}

}  // namespace

void worldFloorInEye(const double view[16], double height, double plane[4]) {
    // The eye-space plane is the world plane times the inverse of the view; the view is affine.
    double r[3][3], inverse[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = at(view, i, j);
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                       r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                       r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    if (det == 0 || !std::isfinite(det)) {
        // No view to undo: a plane that keeps everything.
        plane[0] = plane[1] = plane[2] = 0;
        plane[3] = 1;
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inverse[i][j] = (r[i1][j1] * r[i2][j2] - r[i1][j2] * r[i2][j1]) / det;
        }
    const double t[3] = {at(view, 0, 3), at(view, 1, 3), at(view, 2, 3)};
    // World plane (0, 1, 0, -height): row 1 of the inverse, and -height plus its translation part.
    for (int j = 0; j < 3; ++j)
        plane[j] = inverse[1][j];
    plane[3] = -height - (inverse[1][0] * t[0] + inverse[1][1] * t[1] + inverse[1][2] * t[2]);
}

namespace {

void grow(Vec3& low, Vec3& high, const Vec3& v, bool first) {
    low = first ? v : Vec3{std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
    high = first ? v : Vec3{std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
}

// c = a b, for affine 4 x 4 matrices.
void multiply(const double a[16], const double b[16], double c[16]) {
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            c[k * 4 + r] = at(a, r, 0) * at(b, 0, k) + at(a, r, 1) * at(b, 1, k) + at(a, r, 2) * at(b, 2, k) +
                           at(a, r, 3) * at(b, 3, k);
}

// The square of the largest xz distance from the eye at which a line of sight to a point of the
// convex hull of two boxes (model units, taken to the world by `modelToWorld`) below
// cut.floorY - shadowFloorMargin crosses the plane y = cut.floorY. That part of the hull is the
// convex hull of the boxes' corners below the plane and of where the segments from the corners
// above to those below meet it; and the lines of sight to a convex set below the eye cross the
// floor within the convex hull of where those to its corners do.
double hullCrossingSquared(Vec3 nearLow, Vec3 nearHigh, Vec3 farLow, Vec3 farHigh,
                           const double modelToWorld[16], const FloorCut& cut) {
    Point above[16], under[16];
    int aboveCount = 0, underCount = 0;
    const double plane = cut.floorY - shadowFloorMargin;
    for (int box = 0; box < 2; ++box) {
        const Vec3 low = box ? farLow : nearLow, high = box ? farHigh : nearHigh;
        for (int corner = 0; corner < 8; ++corner) {
            const Point model = {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                 corner & 4 ? high.z : low.z};
            const Point world = transform(modelToWorld, model);
            if (world.y <= plane)
                under[underCount++] = world;
            else
                above[aboveCount++] = world;
        }
    }
    const double eyeHeight = cut.eye[1] - cut.floorY;
    double farthest = 0;
    auto take = [&](const Point& world) {
        const double drop = cut.eye[1] - world.y;
        const double scale = eyeHeight / drop;
        const double dx = world.x - cut.eye[0], dz = world.z - cut.eye[2];
        const double squared = scale * scale * (dx * dx + dz * dz);
        farthest = drop > 0 && std::isfinite(squared) ? std::max(farthest, squared)
                                                       : std::numeric_limits<double>::infinity();
    };
    for (int d = 0; d < underCount; ++d) {
        take(under[d]);
        for (int u = 0; u < aboveCount; ++u) {
            const Point& a = above[u];
            const Point& b = under[d];
            const double t = (a.y - plane) / (a.y - b.y);
            take({a.x + t * (b.x - a.x), plane, a.z + t * (b.z - a.z)});
        }
    }
    return farthest;
}

// The rectangle of volumeBounds and, with a cut, the reach of the parts below the floor.
bool boundsAndReach(const std::vector<ShadowQuad>& quads, const VolumeView& view, const FloorCut* cut,
                    int padding, ScreenRect& out, double& reach) {
    const double* p = view.projection;
    const double inFront[4] = {at(p, 3, 0), at(p, 3, 1), at(p, 3, 2), at(p, 3, 3) - minimumW};
    // Below the floor, and inside the view's four sides (w +- x >= 0, w +- y >= 0, a little wider).
    const double* abovePlane = view.floorPlane;
    const double below[4] = {-abovePlane[0], -abovePlane[1], -abovePlane[2], -abovePlane[3]};
    double sides[4][4];
    for (int i = 0; i < 4; ++i) {
        const int row = i / 2;
        const double sign = i % 2 ? -1 : 1;
        for (int c = 0; c < 4; ++c)
            sides[i][c] = (1 + sideSlack) * at(p, 3, c) + sign * at(p, row, c);
    }
    // A pixel's width as an angle, at most (the widest pixels lie at the centre of the view).
    const double pixelAngle = std::max(2 / std::fabs(at(p, 0, 0) * view.viewport[2]),
                                       2 / std::fabs(at(p, 1, 1) * view.viewport[3]));
    const double eyeHeight = cut ? cut->eye[1] - cut->floorY : 0;
    reach = 0;

    // Where a line of sight crosses the floor at xz distance d from the eye, turning it by a pixel's
    // width moves the crossing by up to pixelAngle (d^2 + h^2) / h.
    auto widen = [&](double d) { return d + pixelAngle * (d * d + eyeHeight * eyeHeight) / eyeHeight; };
    // The square of the largest crossing distance of the lines of sight to a polygon's corners.
    auto farthestSquared = [&](const Polygon& part) {
        double farthest = 0;
        for (int i = 0; i < part.count; ++i) {
            const Point world = transform(cut->eyeToWorld, part.corner[i]);
            const double drop = cut->eye[1] - world.y;
            const double scale = eyeHeight / drop;
            const double dx = world.x - cut->eye[0], dz = world.z - cut->eye[2];
            const double squared = scale * scale * (dx * dx + dz * dz);
            if (!(drop > 0) || !std::isfinite(squared))
                return std::numeric_limits<double>::infinity();
            farthest = std::max(farthest, squared);
        }
        return farthest;
    };

    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    // The boxes round the quads' near corners (on the silhouette) and far corners, model units.
    Vec3 nearLow = {0, 0, 0}, nearHigh = nearLow, farLow = nearLow, farHigh = nearLow;
    Polygon polygon, scratch[2];
    for (const ShadowQuad& quad : quads) {
        polygon.count = 4;
        polygon.corner[0] = toEye(view.modelView, quad.a);
        polygon.corner[1] = toEye(view.modelView, quad.b);
        polygon.corner[2] = toEye(view.modelView, quad.bFar);
        polygon.corner[3] = toEye(view.modelView, quad.aFar);
        const Polygon* aboveFloor = clip(polygon, view.floorPlane, scratch[0]);
        const Polygon* visible = aboveFloor ? clip(*aboveFloor, inFront, scratch[1]) : nullptr;
        if (!visible)
            return false;
        for (int i = 0; i < visible->count; ++i) {
            const Point& e = visible->corner[i];
            const double w = at(p, 3, 0) * e.x + at(p, 3, 1) * e.y + at(p, 3, 2) * e.z + at(p, 3, 3);
            const double x = (at(p, 0, 0) * e.x + at(p, 0, 1) * e.y + at(p, 0, 2) * e.z + at(p, 0, 3)) / w;
            const double y = (at(p, 1, 0) * e.x + at(p, 1, 1) * e.y + at(p, 1, 2) * e.z + at(p, 1, 3)) / w;
            if (!std::isfinite(x) || !std::isfinite(y))
                return false;
            const double wx = view.viewport[0] + (x + 1) * 0.5 * view.viewport[2];
            const double wy = view.viewport[1] + (y + 1) * 0.5 * view.viewport[3];
            left = any ? std::min(left, wx) : wx;
            right = any ? std::max(right, wx) : wx;
            bottom = any ? std::min(bottom, wy) : wy;
            top = any ? std::max(top, wy) : wy;
            any = true;
        }
        if (cut) {
            const bool first = &quad == &quads.front();
            grow(nearLow, nearHigh, quad.a, first);
            grow(nearLow, nearHigh, quad.b, false);
            grow(farLow, farHigh, quad.aFar, first);
            grow(farLow, farHigh, quad.bFar, false);
        }
    }
    if (cut && !quads.empty()) {
        // First a bound from the boxes: the volume lies in the convex hull of their 16 corners.
        double modelToWorld[16];
        multiply(cut->eyeToWorld, view.modelView, modelToWorld);
        double squared = hullCrossingSquared(nearLow, nearHigh, farLow, farHigh, modelToWorld, *cut);
        // Where that reaches the clearance, quad by quad: the part below the floor in front of the
        // eye, whose lines of sight cross the floor within the convex hull of where those to its
        // corners do; and where that too reaches the clearance, only the share inside the view's
        // sides (outside them it draws nothing).
        if (widen(std::sqrt(squared)) >= cut->clearance) {
            squared = 0;
            for (const ShadowQuad& quad : quads) {
                polygon.count = 4;
                polygon.corner[0] = toEye(view.modelView, quad.a);
                polygon.corner[1] = toEye(view.modelView, quad.b);
                polygon.corner[2] = toEye(view.modelView, quad.bFar);
                polygon.corner[3] = toEye(view.modelView, quad.aFar);
                const Polygon* under = clip(polygon, below, scratch[0]);
                const Polygon* part = under ? clip(*under, inFront, scratch[1]) : nullptr;
                if (!part)
                    return false;
                double quadSquared = farthestSquared(*part);
                if (widen(std::sqrt(quadSquared)) >= cut->clearance) {
                    for (int i = 0; i < 4 && part; ++i) {
                        Polygon& unused = part == &scratch[0] ? scratch[1] : scratch[0];
                        part = clip(*part, sides[i], unused);
                    }
                    if (!part)
                        return false;
                    quadSquared = farthestSquared(*part);
                }
                squared = std::max(squared, quadSquared);
            }
        }
        reach = std::isfinite(squared) ? widen(std::sqrt(squared)) : squared;
    }
    out = ScreenRect{};
    if (!any)
        return true;
    const double x0 = view.viewport[0], y0 = view.viewport[1];
    const double x1 = x0 + view.viewport[2], y1 = y0 + view.viewport[3];
    const double l = std::clamp(std::floor(left) - padding, x0, x1);
    const double r = std::clamp(std::ceil(right) + padding, x0, x1);
    const double b = std::clamp(std::floor(bottom) - padding, y0, y1);
    const double t = std::clamp(std::ceil(top) + padding, y0, y1);
    out = {static_cast<int>(l), static_cast<int>(b), static_cast<int>(r - l), static_cast<int>(t - b)};
    return true;
}

}  // namespace

bool volumeBounds(const std::vector<ShadowQuad>& quads, const VolumeView& view, int padding,
                  ScreenRect& out) {
    double reach = 0;
    return boundsAndReach(quads, view, nullptr, padding, out, reach);
}

bool volumeBounds(const std::vector<ShadowQuad>& quads, const VolumeView& view, const FloorCut& cut,
                  int padding, ScreenRect& out, double& reach) {
    if (!cut.allowed()) {
        const bool bounded = boundsAndReach(quads, view, nullptr, padding, out, reach);
        reach = std::numeric_limits<double>::infinity();
        return bounded;
    }
    return boundsAndReach(quads, view, &cut, padding, out, reach);
}

bool cutIsExact(const FloorCut& cut, double reach) { return cut.allowed() && reach < cut.clearance; }

FloorCut planFloorCut(const GroundSheet& ground, const double view[16], const double projection[16]) {
    FloorCut cut;
    if (ground.empty())
        return cut;
    // A perspective projection sees from the eye-space origin (w = -z times a constant); an affine
    // view puts that origin at one world point, the eye.
    const double* p = projection;
    const bool perspective = at(p, 3, 0) == 0 && at(p, 3, 1) == 0 && at(p, 3, 2) < 0 && at(p, 3, 3) == 0;
    const bool affine =
        at(view, 3, 0) == 0 && at(view, 3, 1) == 0 && at(view, 3, 2) == 0 && at(view, 3, 3) == 1;
    double inverseProjection[16];
    cut.refusal = FloorCutRefusal::UnusualView;
    if (!perspective || !affine || !invert(view, cut.eyeToWorld) || !invert(projection, inverseProjection))
        return cut;
    const Point eye = transform(cut.eyeToWorld, {0, 0, 0});
    cut.eye[0] = eye.x;
    cut.eye[1] = eye.y;
    cut.eye[2] = eye.z;
    cut.floorY = ground.floorHeight();

    // The pyramid from the eye to the near plane's corners: the ground must stay below all of it.
    double radius = 0, lowest = eye.y;
    for (int corner = 0; corner < 4; ++corner) {
        const double ndc[4] = {corner % 2 ? 1.0 : -1.0, corner / 2 ? 1.0 : -1.0, -1, 1};
        double e[4];
        for (int r = 0; r < 4; ++r)
            e[r] = at(inverseProjection, r, 0) * ndc[0] + at(inverseProjection, r, 1) * ndc[1] +
                   at(inverseProjection, r, 2) * ndc[2] + at(inverseProjection, r, 3) * ndc[3];
        const Point world = transform(cut.eyeToWorld, {e[0] / e[3], e[1] / e[3], e[2] / e[3]});
        radius = std::max(radius, std::hypot(world.x - eye.x, world.z - eye.z));
        lowest = std::min(lowest, world.y);
    }
    cut.refusal = FloorCutRefusal::GroundNearTheEye;
    if (!(ground.highestNear(eye.x, eye.z, radius) + nearClearance < lowest))
        return cut;
    cut.refusal = FloorCutRefusal::NotOverOneLayer;
    if (ground.layersAt(eye.x, eye.z) != 1)
        return cut;
    cut.clearance = ground.distanceToBoundary(eye.x, eye.z);
    cut.refusal = FloorCutRefusal::None;
    return cut;
}

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}
