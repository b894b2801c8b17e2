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

Point toEye(const double m[16], const Vec3& v) {
    return {at(m, 0, 0) * v.x + at(m, 0, 1) * v.y + at(m, 0, 2) * v.z + at(m, 0, 3),
            at(m, 1, 0) * v.x + at(m, 1, 1) * v.y + at(m, 1, 2) * v.z + at(m, 1, 3),
            at(m, 2, 0) * v.x + at(m, 2, 1) * v.y + at(m, 2, 2) * v.z + at(m, 2, 3)};
}

double side(const double plane[4], const Point& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// Keeps the near plane's corners clear of the ground by more than rounding (world units).
constexpr double nearClearance = 1e-6;
// The view's sides are widened by this fraction for the reach: a fragment's centre lies in the
// viewport, and what the clipper keeps is never more than a rounding outside the view.
constexpr double sideSlack = 1e-3;

Point transform(const double m[16], const Point& v) {
    return {at(m, 0, 0) * v.x + at(m, 0, 1) * v.y + at(m, 0, 2) * v.z + at(m, 0, 3),
            at(m, 1, 0) * v.x + at(m, 1, 1) * v.y + at(m, 1, 2) * v.z + at(m, 1, 3),
            at(m, 2, 0) * v.x + at(m, 2, 1) * v.y + at(m, 2, 2) * v.z + at(m, 2, 3)};
}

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

// One step of polygon clipping: the part of `in` on the kept side of the plane, into `out`.
void clip(const std::vector<Point>& in, const double plane[4], std::vector<Point>& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const Point& p = in[i];
        const Point& q = in[(i + 1) % in.size()];
        const double sp = side(plane, p), sq = side(plane, q);
        if (sp >= 0)
            out.push_back(p);
        if ((sp >= 0) != (sq >= 0)) {
            const double t = sp / (sp - sq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
        }
    }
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

// The rectangle of volumeBounds and, with a cut, the reach of the parts below the floor.
bool boundsAndReach(const std::vector<ShadowQuad>& quads, const VolumeView& view, const FloorCut* cut,
                    int padding, ScreenRect& out, double& reach) {
    const double* p = view.projection;
    const double inFront[4] = {at(p, 3, 0), at(p, 3, 1), at(p, 3, 2), at(p, 3, 3) - minimumW};
    // Below the floor, and inside the view's four sides (w +- x >= 0, w +- y >= 0, a little wider).
    const double* above = view.floorPlane;
    const double below[4] = {-above[0], -above[1], -above[2], -above[3]};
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

    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    std::vector<Point> polygon, floorClipped, visible, under, scratch;
    for (const ShadowQuad& quad : quads) {
        polygon = {toEye(view.modelView, quad.a), toEye(view.modelView, quad.b), toEye(view.modelView, quad.bFar),
                   toEye(view.modelView, quad.aFar)};
        clip(polygon, view.floorPlane, floorClipped);
        clip(floorClipped, inFront, visible);
        for (const Point& e : visible) {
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
        if (!cut)
            continue;
        // The part below the floor that is in view: its points' lines of sight cross the floor
        // within the convex hull of where its corners' lines do.
        clip(polygon, below, under);
        clip(under, inFront, scratch);
        for (const double* side : sides) {
            clip(scratch, side, under);
            std::swap(scratch, under);
        }
        for (const Point& e : scratch) {
            const Point world = transform(cut->eyeToWorld, e);
            const double drop = cut->eye[1] - world.y;
            const double t = eyeHeight / drop;
            const double d = t * std::hypot(world.x - cut->eye[0], world.z - cut->eye[2]);
            // d grows by (d^2 + h^2) / h for each radian that the line of sight turns.
            const double widened = d + pixelAngle * (d * d + eyeHeight * eyeHeight) / eyeHeight;
            if (!(drop > 0) || !std::isfinite(widened)) {
                reach = std::numeric_limits<double>::infinity();
                continue;
            }
            reach = std::max(reach, widened);
        }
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
