// actors/shadow_bounds.cpp -- window bounds of the shadow volumes above the ground, without OpenGL.
#include "actors/shadow_bounds.h"

#include <algorithm>
#include <cmath>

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

bool volumeBounds(const std::vector<ShadowQuad>& quads, const VolumeView& view, int padding, ScreenRect& out) {
    const double* p = view.projection;
    const double inFront[4] = {at(p, 3, 0), at(p, 3, 1), at(p, 3, 2), at(p, 3, 3) - minimumW};
    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    std::vector<Point> polygon, floorClipped, visible;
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

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}
