// tools/pack/screenshot.cpp -- the background picture of the title and end screens.
//
// The town at night, ray-cast from the same layout as the terrain: hills against a deep blue sky
// with stars and a crescent moon, the skyline with a few lit windows, street lamps and their warm
// pools on the roads, and the depot's doorways glowing. It stays dark (the titles are drawn over
// it in bright colours) and is brightest in its lower half, away from the title lines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/pack/pack.h"
#include "tools/pack/scene_layout.h"
#include "tools/pack/scene_mesh.h"
#include "tools/pack/screenshot.h"
#include "tools/pack/terrain.h"
#include "tools/pack/textures.h"
#include "tools/writers/bmp_writer.h"

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int pictureSize = 512;
constexpr P3 eye{212, 26, 30};
constexpr P3 lookAt{-30, 8, 4};
// Half of the 68 degree view, which applies to height as well as width because the picture is
// square.
constexpr double halfFieldOfView = 34 * pi / 180;
// One bin spans about 0.088 degrees, finer than the 0.15 degrees a pixel covers at the picture's
// centre, so the skyline shows no steps there.
constexpr int crestBins = 4096;
constexpr double lampHeight = 6;
constexpr double lampSpacing = 22;

// Channels use the 0 to 255 scale but may run past 255 while light is added; they are clamped only
// when the pixel is stored.
struct Colour {
    double r, g, b;
};

Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour operator*(Colour a, double s) { return {a.r * s, a.g * s, a.b * s}; }
Colour blend(Colour a, Colour b, double t) { return a * (1 - t) + b * t; }

// Depends on its arguments alone, so stars and lit windows come out the same on every run.
// Negative cell numbers are fine, since the casts wrap them modulo 2^32.
uint32_t hashOf(int a, int b, int c) {
    uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343U ^ static_cast<uint32_t>(b) * 0xd8163841U ^
                 static_cast<uint32_t>(c) * 0xcb1ab31fU;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    h ^= h >> 15;
    return h;
}

// A street along z gets lamps on its x0 side only; one along x gets both sides, staggered by half
// the spacing. With x0 = 0 and x1 = 50 the z0 side has lamps at x = 6 and 28, the z1 side at 17
// and 39.
std::vector<P3> streetLamps(const Layout& town) {
    std::vector<P3> lamps;
    for (const Street& s : town.streets) {
        const Rect& r = s.area;
        if (s.alongZ) {
            for (double z = r.z0 + 4; z < r.z1; z += lampSpacing)
                lamps.push_back({r.x0 - 1, lampHeight, z});
        } else {
            for (double x = r.x0 + 6; x < r.x1; x += lampSpacing) {
                lamps.push_back({x, lampHeight, r.z0 - 1});
                lamps.push_back({x + lampSpacing / 2, lampHeight, r.z1 + 1});
            }
        }
    }
    return lamps;
}

// Nearest building hit along the ray within maxT: distance, or infinity; which face's axis.
double hitBuilding(P3 o, P3 d, const Layout& town, double maxT, int& building, int& axis) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < town.buildings.size(); ++i) {
        const Building& b = town.buildings[i];
        const double lo[3] = {b.foot.x0, groundHeight, b.foot.z0};
        const double hi[3] = {b.foot.x1, b.height, b.foot.z1};
        const double from[3] = {o.x, o.y, o.z};
        const double dir[3] = {d.x, d.y, d.z};
        double enter = 0, leave = maxT;
        // Stays -1 when the ray starts inside the box, and such a box is not counted as a hit.
        int enterAxis = -1;
        bool miss = false;
        for (int k = 0; k < 3 && !miss; ++k) {
            // A ray parallel to this pair of planes would divide by zero; it misses unless it
            // already runs between them.
            if (std::fabs(dir[k]) < 1e-12) {
                miss = from[k] < lo[k] || from[k] > hi[k];
                continue;
            }
            double t0 = (lo[k] - from[k]) / dir[k], t1 = (hi[k] - from[k]) / dir[k];
            // A negative direction meets the high plane first. From 212 with direction -1, a slab
            // from 10 to 20 gives 202 and 192, which must be swapped for the entry to be 192.
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > enter)
                enter = t0, enterAxis = k;
            leave = std::min(leave, t1);
            miss = enter > leave;
        }
        if (!miss && enterAxis >= 0 && enter < best) {
            best = enter;
            building = static_cast<int>(i);
            axis = enterAxis;
        }
    }
    return best;
}

// Expects a unit vector, since elevation and the angles to the moon are taken straight from its
// components and dot products.
Colour skyColour(P3 d) {
    const double elevation = std::asin(std::clamp(d.y, -1.0, 1.0));
    // The gradient ends at 60 degrees. The square root in the blend makes it change fastest near
    // the horizon: at 15 degrees h is 0.25, yet the colour is already half way.
    const double h = std::clamp(elevation / (pi / 3), 0.0, 1.0);
    Colour c = blend({40, 30, 62}, {5, 8, 26}, std::sqrt(h));
    c = c + Colour{34, 18, 10} * std::exp(-elevation * 14);  // the town's glow on the haze
    // Stars: a fixed grid of directions, a few of them lit.
    const double az = std::atan2(d.z, d.x);
    // Cells are 1/300 radian wide, a little more than a pixel at the picture's centre, so a star
    // stays a small dot.
    const int sx = static_cast<int>(std::floor(az * 300)), sy = static_cast<int>(std::floor(elevation * 300));
    const uint32_t star = hashOf(sx, sy, 7);
    if (elevation > 0.12 && star % 389 == 0)
        c = c + Colour{150, 150, 140} * (0.4 + 0.6 * ((star >> 12) % 100) / 100.0);
    // A crescent moon to the upper right.
    const P3 moon = normalized({-0.8, 0.45, -0.35});
    const P3 shadow = normalized({-0.79, 0.465, -0.365});
    const double m = std::acos(std::clamp(dot(d, moon), -1.0, 1.0));
    const double s = std::acos(std::clamp(dot(d, shadow), -1.0, 1.0));
    const double radius = 0.022;
    // Lit inside the moon's disc but outside a slightly smaller one about 0.023 radian away, which
    // leaves the crescent.
    if (m < radius && s > radius * 0.92)
        c = {214, 214, 196};
    c = c + Colour{40, 40, 46} * std::exp(-m * 22);
    return c;
}

// Each lamp falls off with squared distance; the 24 keeps the value finite at the lamp itself,
// where it is 18 / 24 = 0.75. Six units away it is 18 / 60 = 0.3. The cap stops overlapping pools
// from burning out.
Colour lampLight(P3 p, const std::vector<P3>& lamps) {
    double glow = 0;
    for (const P3& lamp : lamps) {
        const double dx = p.x - lamp.x, dz = p.z - lamp.z, dy = p.y - lamp.y;
        glow += 18 / (dx * dx + dz * dz + dy * dy + 24);
    }
    return Colour{255, 170, 90} * std::min(glow, 0.9);
}

}  // namespace

// Each pixel is painted from the back forwards: sky, hills, flat town, buildings, then haze, lamps
// and corner shading. t carries the distance of the nearest surface so far, and each later surface
// must beat it to replace the colour.
Image screenshotPicture() {
    const Layout& town = townLayout();
    const std::vector<P3> lamps = streetLamps(town);
    const P3 forward = normalized(lookAt - eye);
    const P3 right = normalized(cross(forward, {0, 1, 0}));
    const P3 up = cross(right, forward);

    // The hills' skyline: the highest elevation of the ground seen from the eye, per direction.
    std::vector<double> crest(crestBins, -pi / 2);
    for (int bin = 0; bin < crestBins; ++bin) {
        const double az = 2 * pi * bin / crestBins;
        for (double s = 20; s < 1100; s += 3) {
            const double x = eye.x + s * std::cos(az), z = eye.z + s * std::sin(az);
            // The eye stands inside the terrain's circle, so a line that has left it cannot come
            // back and the march can stop.
            if (std::hypot(x, z) > terrainRadius)
                break;
            crest[bin] = std::max(crest[bin], std::atan2(groundAt(x, z) - eye.y, s));
        }
    }

    Image image = blankImage(pictureSize, pictureSize, {0, 0, 0});
    const double scale = std::tan(halfFieldOfView);
    for (int py = 0; py < pictureSize; ++py)
        for (int px = 0; px < pictureSize; ++px) {
            const double sx = ((px + 0.5) / pictureSize * 2 - 1) * scale;
            // Row 0 looks lowest, so rows run from the bottom of the picture upwards.
            const double sy = ((py + 0.5) / pictureSize * 2 - 1) * scale;
            const P3 d = normalized(forward + right * sx + up * sy);
            Colour c = skyColour(d);
            // Infinity means open sky: no haze is applied and no lamp is hidden.
            double t = std::numeric_limits<double>::infinity();
            // The hills, where the view runs below their skyline.
            const double az = std::atan2(d.z, d.x);
            // atan2 gives negative angles for half the circle, so they are shifted by a full turn.
            // Rounding can yield 4096 just below a full turn, and the remainder brings that back
            // to bin 0.
            const int bin =
                static_cast<int>(std::lround((az < 0 ? az + 2 * pi : az) / (2 * pi) * crestBins)) % crestBins;
            const double elevation = std::asin(d.y);
            if (elevation < crest[bin]) {
                c = blend({14, 18, 24}, {8, 10, 16}, std::clamp((crest[bin] - elevation) * 6, 0.0, 1.0));
                // A nominal distance rather than a measured one. It sets the haze on the hills,
                // and ground or buildings farther than this along the ray stay behind them.
                t = 400;
            }
            // The flat town.
            if (d.y < 0) {
                const double tg = (streetHeight - eye.y) / d.y;
                const P3 p = eye + d * tg;
                if (tg < t && std::hypot(p.x, p.z) < 262) {
                    t = tg;
                    Colour ground{10, 16, 10};
                    for (const Street& s : town.streets)
                        if (s.area.contains({p.x, p.z}))
                            ground = {18, 18, 22};
                    // Tested after the streets, so a plaza wins where the two overlap.
                    for (const Rect& r : town.plazas)
                        if (r.contains({p.x, p.z}))
                            ground = {26, 24, 22};
                    c = ground + lampLight(p, lamps) * 0.4;
                }
            }
            int building = -1, axis = 0;
            // Passing t as the limit rejects buildings behind the ground or hills already found.
            const double tb = hitBuilding(eye, d, town, t, building, axis);
            if (building >= 0 && tb < t) {
                t = tb;
                const Building& b = town.buildings[building];
                const P3 p = eye + d * tb;
                if (axis == 1) {
                    c = {16, 17, 22};  // a roof
                } else {
                    // A wall: bays of 5 units along it, storeys of 4 units up it.
                    const double along = axis == 0 ? p.z : p.x;
                    // floor, not a plain cast, keeps bays even across zero: along = -3 gives bay
                    // -1 and bu = 0.4, inside the window.
                    const int bay = static_cast<int>(std::floor(along / 5)),
                              storey = static_cast<int>(std::floor(p.y / 4));
                    const double bu = along / 5 - bay, bv = p.y / 4 - storey;
                    c = Colour{22, 24, 32} * (0.8 + 0.4 * p.y / b.height) + lampLight(p, lamps) * 0.25;
                    const bool window = bu > 0.25 && bu < 0.75 && bv > 0.25 && bv < 0.75 &&
                                        b.facade != Facade::Depot && b.facade != Facade::Garage;
                    if (window) {
                        // Keyed by bay, storey and building, so all pixels of one window agree on
                        // lit or dark; about two in seven are lit.
                        const uint32_t h = hashOf(bay, storey, building);
                        c = h % 7 < 2 ? Colour{236, 180, 96} * (0.7 + 0.3 * ((h >> 8) % 10) / 10.0)
                                      : Colour{12, 16, 26};
                    }
                    for (const Door& door : town.doors) {
                        const double across = door.wallAlongZ ? p.z - door.centre.z : p.x - door.centre.x;
                        const double onWall =
                            door.wallAlongZ ? std::fabs(p.x - door.centre.x) : std::fabs(p.z - door.centre.z);
                        // The hit point lies on the wall's plane only up to rounding, hence the
                        // small tolerance.
                        if (onWall < 0.01 && std::fabs(across) < door.width / 2 && p.y < door.height)
                            c = Colour{255, 186, 100} * (0.55 + 0.35 * (1 - p.y / door.height));
                    }
                }
            }
            // Haze with distance, and the lamps themselves as soft glows.
            if (std::isfinite(t))
                c = blend(c, {30, 26, 44}, 1 - std::exp(-t / 700));
            for (const P3& lamp : lamps) {
                const P3 toLamp = lamp - eye;
                const double along = dot(toLamp, d);
                // Skips lamps behind or almost at the eye and those hidden by the surface found;
                // the extra unit keeps the glow of lamps that stand right at it.
                if (along <= 1 || along > t + 1)
                    continue;
                // A bright core and a faint halo round each lamp, both of a fixed size in the world.
                const double miss = std::sqrt(std::max(0.0, dot(toLamp, toLamp) - along * along));
                c = c + Colour{255, 196, 120} *
                            (1.2 * std::exp(-miss * miss / 0.3) + 0.12 * std::exp(-miss * miss / 6));
            }
            // Darker towards the corners.
            const double vx = (px + 0.5) / pictureSize - 0.5, vy = (py + 0.5) / pictureSize - 0.5;
            // The factor is about 0.55 in the corners and 0.78 at the middle of each edge.
            c = c * (1 - 0.9 * (vx * vx + vy * vy));
            // Clamping must come before the cast, as converting an out-of-range double to uint8_t
            // is undefined; a lamp's core alone adds up to 255 * 1.32 = 337 in red.
            setPixel(image, px, py,
                     {static_cast<uint8_t>(std::clamp(c.r, 0.0, 255.0)),
                      static_cast<uint8_t>(std::clamp(c.g, 0.0, 255.0)),
                      static_cast<uint8_t>(std::clamp(c.b, 0.0, 255.0))});
        }
    return image;
}

}  // namespace pack::scene

// Renders the whole picture anew on each call and appends it to files.
void pack::addScreenshot(Files& files) {
    files.push_back({"models/screenshot.bmp", encodeBmp(pack::scene::screenshotPicture())});
}
