// tools/pack/riders.cpp -- the two riders and their palette textures.
#include "tools/pack/riders.h"

#include <cmath>

#include "tools/pack/pack.h"
#include "tools/pack/scene_mesh.h"
#include "tools/pack/textures.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/three_ds_writer.h"

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;

// Palette swatches.
enum Paint {
    Body,
    Trim,
    Tyre,
    Engine,
    Rim,
    Chrome,
    Suit,
    SuitTrim,
    Helmet,
    Visor,
    Boots,
    Headlight,
    Taillight,
    Spoke,
    Seat,
    Plate,
};

Palette riderPalette(RiderLivery livery) {
    Palette p{};
    p[Tyre] = {26, 26, 28};
    p[Engine] = {62, 64, 70};
    p[Rim] = {196, 200, 206};
    p[Chrome] = {226, 228, 232};
    p[Visor] = {24, 34, 52};
    p[Boots] = {20, 20, 22};
    p[Headlight] = {255, 246, 190};
    p[Taillight] = {230, 20, 20};
    p[Seat] = {34, 30, 30};
    p[Plate] = {242, 242, 236};
    if (livery == RiderLivery::Lead) {
        p[Body] = {24, 112, 236};
        p[Trim] = {244, 244, 250};
        p[Suit] = {28, 62, 176};
        p[SuitTrim] = {238, 238, 244};
        p[Helmet] = {255, 204, 28};
        p[Spoke] = {255, 212, 40};
    } else {
        p[Body] = {220, 26, 30};
        p[Trim] = {34, 34, 38};
        p[Suit] = {196, 22, 28};
        p[SuitTrim] = {30, 30, 34};
        p[Helmet] = {246, 246, 250};
        p[Spoke] = {246, 246, 250};
    }
    return p;
}

Mesh namedMesh(const char* name, const std::string& material) {
    Mesh mesh;
    mesh.name = name;
    mesh.material = material;
    return mesh;
}

// Tyre, rim, five broad spokes and the hub: broad spokes in a colour against the dark tyre, so
// that the show's turning of the wheel reads even from a distance.
Mesh wheel(const char* name, const std::string& material, P3 pivot, double radius) {
    Mesh mesh = namedMesh(name, material);
    constexpr double tyre = 9;
    addTorusX(mesh, pivot, radius - tyre, tyre, 28, 8, swatch(Tyre));
    const double rimRadius = radius - tyre * 2 + 1;
    addTorusX(mesh, pivot, rimRadius, 3.5, 28, 5, swatch(Rim));
    addTube(mesh, pivot + P3{-10, 0, 0}, pivot + P3{10, 0, 0}, 9, 9, 10, swatch(Chrome));
    for (int k = 0; k < 5; ++k) {
        const double t = 2 * pi * (k + 0.25) / 5;
        const P3 radial{0, std::cos(t), std::sin(t)};
        const P3 tangent{0, -std::sin(t), std::cos(t)};
        addBeam(mesh, pivot + radial * 6, pivot + radial * (rimRadius + 1), tangent, 11, 5, swatch(Spoke));
    }
    return mesh;
}

Mesh frame(const std::string& material) {
    Mesh mesh = namedMesh("frame", material);
    const Swatch paint = swatch(Body), silver = swatch(Rim);
    addTube(mesh, {0, 184, -203}, {0, 138, -190}, 7.5, 7.5, 8, paint);       // head tube
    addTube(mesh, {0, 166, -196}, {0, 138, -62}, 6, 5.5, 8, paint);          // top tube
    addTube(mesh, {0, 152, -199}, {0, 72, -122}, 7, 6, 8, paint);            // down tube
    addTube(mesh, {0, 141, -66}, {0, 74, -104}, 6, 6, 8, paint);             // seat tube
    for (double side : {-13.0, 13.0}) {
        addTube(mesh, {side, 80, -112}, {side, 51, 2}, 5, 4.5, 6, paint);   // swing arm
        addTube(mesh, {side * 1.1, 181, -201}, {side * 1.1, 49.92, -238}, 4.5, 4, 6, silver);  // fork leg
        addTube(mesh, {side * 1.1, 136, -66}, {side * 0.9, 58, -4}, 3.5, 3.5, 6, silver);        // shock
    }
    addTube(mesh, {-20, 176, -202}, {20, 176, -202}, 5, 5, 6, silver);        // fork clamp
    addTube(mesh, {0, 182, -201}, {0, 193, -191}, 4, 4, 6, silver);          // riser
    addTube(mesh, {-47, 193, -189}, {47, 193, -189}, 3.5, 3.5, 6, swatch(Engine));  // handlebar
    addTube(mesh, {-18, 49.92, -236.217}, {18, 49.92, -236.217}, 3, 3, 6, silver);    // front axle
    addTube(mesh, {-19, 51, 0}, {19, 51, 0}, 3, 3, 6, silver);                       // rear axle
    return mesh;
}

Mesh body(const std::string& material) {
    Mesh mesh = namedMesh("body", material);
    addEllipsoid(mesh, {0, 160, -148}, {21, 17, 42}, 12, 7, swatch(Body));     // tank
    addEllipsoid(mesh, {0, 150, -150}, {23, 6, 36}, 12, 5, swatch(Trim));      // tank stripe
    addBox(mesh, {0, 96, -122}, {17, 24, 32}, swatch(Engine));                 // engine
    addEllipsoid(mesh, {0, 146, -84}, {16, 7, 40}, 10, 5, swatch(Seat));       // seat
    addEllipsoid(mesh, {0, 180, -214}, {24, 22, 13}, 12, 7, swatch(Trim));     // fairing
    addEllipsoid(mesh, {0, 172, -226}, {10, 10, 5}, 10, 5, swatch(Headlight)); // headlight
    addEllipsoid(mesh, {0, 110, -238}, {10, 5, 38}, 10, 5, swatch(Body));      // front mudguard
    addEllipsoid(mesh, {0, 140, -8}, {13, 8, 38}, 10, 5, swatch(Body));        // tail
    addEllipsoid(mesh, {0, 143, 28}, {7, 4, 3}, 8, 4, swatch(Taillight));      // tail light
    addBox(mesh, {0, 126, 20}, {12, 8, 1.5}, swatch(Plate));                   // number plate
    addTube(mesh, {18, 78, -92}, {21, 116, 14}, 6, 7, 8, swatch(Chrome));      // exhaust
    return mesh;
}

Mesh rider(const std::string& material) {
    Mesh mesh = namedMesh("rider", material);
    const Swatch suit = swatch(Suit), trim = swatch(SuitTrim), boots = swatch(Boots);
    addEllipsoid(mesh, {0, 152, -80}, {21, 14, 19}, 10, 6, suit);               // hips
    addTube(mesh, {0, 150, -84}, {0, 214, -136}, 18, 22, 10, suit);              // torso
    addEllipsoid(mesh, {0, 212, -134}, {25, 12, 16}, 10, 5, trim);              // shoulders
    addTube(mesh, {0, 216, -139}, {0, 230, -149}, 8, 8, 8, trim);               // neck
    for (double side : {-1.0, 1.0}) {
        addTube(mesh, {side * 24, 210, -134}, {side * 33, 192, -167}, 7.5, 6.5, 8, trim);   // upper arm
        addTube(mesh, {side * 33.5, 191, -168}, {side * 43, 192, -189}, 6.5, 5.5, 8, suit); // forearm
        addEllipsoid(mesh, {side * 44, 193, -190}, {7, 7, 8}, 8, 5, boots);              // glove
        addTube(mesh, {side * 15, 151, -84}, {side * 23, 156, -142}, 10.5, 9, 8, suit);     // thigh
        addTube(mesh, {side * 23.5, 154, -143}, {side * 21, 94, -126}, 8.5, 7.5, 8, trim);  // shin
        addBox(mesh, {side * 21, 86, -134}, {6.5, 8, 15}, boots);                          // boot
    }
    return mesh;
}

Mesh helmet(const std::string& material) {
    Mesh mesh = namedMesh("helmet", material);
    addEllipsoid(mesh, {0, 246, -156}, {24, 23, 27}, 14, 9, swatch(Helmet));
    addEllipsoid(mesh, {0, 244, -174}, {19, 9, 11}, 12, 6, swatch(Visor));
    return mesh;
}

}  // namespace

const char* riderModelFile(RiderLivery livery) {
    return livery == RiderLivery::Lead ? "models/plux.3DS" : "models/plux_red.3DS";
}

const char* riderTextureFile(RiderLivery livery) {
    return livery == RiderLivery::Lead ? "plux.bmp" : "plux_red.bmp";
}

Model riderModel(RiderLivery livery) {
    Model model;
    const std::string material = livery == RiderLivery::Lead ? "plux paint" : "plux red paint";
    model.materials.push_back({material, 255, 255, 255, riderTextureFile(livery)});
    // Objects 3 and 4 must be the wheels: the show spins exactly those two.
    model.meshes.push_back(frame(material));
    model.meshes.push_back(body(material));
    model.meshes.push_back(rider(material));
    model.meshes.push_back(wheel("front wheel", material, frontWheelPivot, frontWheelRadius));
    model.meshes.push_back(wheel("rear wheel", material, rearWheelPivot, rearWheelRadius));
    model.meshes.push_back(helmet(material));
    return model;
}

}  // namespace pack::scene

void pack::addRiders(Files& files) {
    using namespace pack::scene;
    for (RiderLivery livery : {RiderLivery::Lead, RiderLivery::Red}) {
        files.push_back({riderModelFile(livery), encode3ds(riderModel(livery))});
        files.push_back({std::string("models/") + riderTextureFile(livery), encodeBmp(paletteImage(riderPalette(livery)))});
    }
}
