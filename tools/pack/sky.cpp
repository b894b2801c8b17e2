// tools/pack/sky.cpp -- the sky dome and its texture.
#include "tools/pack/sky.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/pack/pack.h"
#include "tools/pack/scene_mesh.h"
#include "tools/pack/textures.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/three_ds_writer.h"

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int sectors = 32;
constexpr double lowestElevation = -15;  // degrees: hidden behind the hills
constexpr double ringStep = 7.5;         // degrees between rings

}  // namespace

Model skyModel() {
    Model model;
    model.materials.push_back({"sky", 255, 255, 255, "sky.bmp"});
    Mesh mesh;
    mesh.name = "sky";
    mesh.material = "sky";
    // Rings from below the horizon up to the last ring under the zenith; each ring has a seam
    // vertex (u = 1) at the same place as its first (u = 0), so the texture wraps once.
    std::vector<std::vector<uint16_t>> rings;
    for (double elevation = lowestElevation; elevation < 90 - ringStep / 2; elevation += ringStep) {
        const double e = elevation * pi / 180;
        const float v = static_cast<float>(std::max(0.0, elevation) / 90);
        std::vector<uint16_t> ring;
        for (int s = 0; s <= sectors; ++s) {
            const double a = 2 * pi * (s % sectors) / sectors;
            ring.push_back(addVertex(mesh,
                                     {skyRadius * std::cos(e) * std::cos(a), skyRadius * std::sin(e),
                                      skyRadius * std::cos(e) * std::sin(a)},
                                     {static_cast<float>(s) / sectors, v}));
        }
        rings.push_back(ring);
    }
    // The faces look inwards: turned away from a point far outside, beyond each face.
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int s = 0; s < sectors; ++s) {
            const P3 a = {mesh.vertices[rings[k][s]][0], mesh.vertices[rings[k][s]][1],
                          mesh.vertices[rings[k][s]][2]};
            const P3 outside = a * 3;
            addFacingAway(mesh, rings[k][s], rings[k][s + 1], rings[k + 1][s + 1], outside);
            addFacingAway(mesh, rings[k][s], rings[k + 1][s + 1], rings[k + 1][s], outside);
        }
    // One zenith vertex per sector, each with its sector's u, closes the top.
    const std::vector<uint16_t>& last = rings.back();
    for (int s = 0; s < sectors; ++s) {
        const uint16_t top = addVertex(mesh, {0, skyRadius, 0}, {(s + 0.5f) / sectors, 1});
        addFacingAway(mesh, last[s], last[s + 1], top, {0, skyRadius * 3, 0});
    }
    model.meshes.push_back(std::move(mesh));
    return model;
}

}  // namespace pack::scene

void pack::addSky(Files& files) {
    using namespace pack::scene;
    files.push_back({"models/sky.3ds", encode3ds(skyModel())});
    files.push_back({"models/sky.bmp", encodeBmp(skyTexture())});
}
