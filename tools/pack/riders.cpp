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

// The wheels are discs with a rounded tyre, textured with a picture of the tyre, rim and five
// broad spokes on both faces (one solid each: every separate solid casts its own shadow volume,
// and the software renderer pays for each one's fill). The bright spokes on the dark disc show
// the show's turning of the wheels from any distance.
constexpr double tyreWidth = 8;   // half the wheel's width along x
constexpr double tyreDepth = 10;  // how far the rounded tyre reaches in from the rim

Mesh wheel(const char* name, const std::string& material, P3 pivot, double radius) {
    Mesh mesh = namedMesh(name, material);
    const double w = tyreWidth, r = radius;
    const std::vector<std::pair<double, double>> profile = {{-w * 0.55, 0},
                                                            {-w * 0.55, 9},
                                                            {-w * 0.45, r - tyreDepth},
                                                            {-w, r - tyreDepth + 2},
                                                            {-w * 0.9, r - 4},
                                                            {-w * 0.55, r - 0.8},
                                                            {0, r},
                                                            {w * 0.55, r - 0.8},
                                                            {w * 0.9, r - 4},
                                                            {w, r - tyreDepth + 2},
                                                            {w * 0.45, r - tyreDepth},
                                                            {w * 0.55, 9},
                                                            {w * 0.55, 0}};
    // The picture lies flat on both faces: its middle on the axle, its edge at the tyre's rim.
    addLatheX(mesh, pivot, profile, 24, [r](double, double radial, double angle) {
        const double s = 0.5 * radial / r;
        return Swatch{static_cast<float>(0.5 + s * std::cos(angle)),
                      static_cast<float>(0.5 + s * std::sin(angle))};
    });
    return mesh;
}

Image wheelImage(const Palette& paint) {
    constexpr int size = 128;
    Image image = blankImage(size, size, paint[Tyre]);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
            const double r = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx);
            Rgb c = paint[Tyre];
            if (r < 0.78) {
                // Five spokes, broad at the hub and narrowing to the rim, on a dark hollow.
                const double sector = std::fmod(angle + 2 * pi, 2 * pi / 5) - pi / 5;
                const double halfWidth = 0.2 * (1 - 0.55 * r / 0.78);
                c = std::fabs(sector) < halfWidth ? paint[Spoke] : Rgb{44, 44, 50};
            }
            if (r >= 0.7 && r < 0.8)
                c = paint[Rim];
            if (r < 0.16)
                c = paint[Chrome];
            if (r >= 0.8 && std::fmod(angle + 2 * pi, 2 * pi / 36) < 0.06)
                c = Rgb{14, 14, 16};  // tread blocks on the tyre's wall
            setPixel(image, x, y, c);
        }
    return image;
}

Mesh frame(const std::string& material) {
    Mesh mesh = namedMesh("frame", material);
    const Swatch paint = swatch(Body), silver = swatch(Rim);
    addTube(mesh, {0, 172, -199}, {0, 138, -62}, 6.5, 5.5, 8, paint);  // top tube
    addTube(mesh, {0, 160, -201}, {0, 72, -122}, 7, 6, 8, paint);      // down tube
    for (double side : {-13.0, 13.0}) {
        addTube(mesh, {side, 82, -114}, {side, 51, 3}, 5, 4.5, 6, paint);                      // swing arm
        addTube(mesh, {side * 1.1, 184, -201}, {side * 1.1, 49.92, -238}, 4.5, 4, 6, silver);  // fork leg
    }
    addTube(mesh, {-47, 193, -189}, {47, 193, -189}, 3.5, 3.5, 6, swatch(Engine));  // handlebar
    return mesh;
}

Mesh body(const std::string& material) {
    Mesh mesh = namedMesh("body", material);
    // Tank in the livery's colour with a stripe of its trim along the sides.
    addEllipsoid(mesh, {0, 158, -148}, {22, 18, 42}, 12, 7,
                 [](P3 d) { return swatch(std::fabs(d.y) < 0.3 ? Trim : Body); });
    addBox(mesh, {0, 96, -122}, {17, 24, 32}, swatch(Engine));
    addEllipsoid(mesh, {0, 146, -84}, {16, 7, 40}, 10, 5, swatch(Seat));
    // Fairing with the headlight in its front face.
    addEllipsoid(mesh, {0, 180, -214}, {24, 22, 13}, 16, 9,
                 [](P3 d) { return swatch(d.z < -0.82 ? Headlight : Trim); });
    // Tail with the tail light at its back.
    addEllipsoid(mesh, {0, 138, -6}, {13, 9, 40}, 10, 6,
                 [](P3 d) { return swatch(d.z > 0.8 ? Taillight : Body); });
    addTube(mesh, {18, 78, -92}, {21, 114, 16}, 6, 7, 8,
            {{0.85, swatch(Chrome)}, {1.0, swatch(Engine)}});  // exhaust
    return mesh;
}

Mesh rider(const std::string& material) {
    Mesh mesh = namedMesh("rider", material);
    const Swatch suit = swatch(Suit), trim = swatch(SuitTrim), boots = swatch(Boots);
    addTube(mesh, {0, 142, -80}, {0, 220, -140}, 19, 22, 10,
            {{0.3, suit}, {0.8, trim}, {1.0, suit}});  // torso
    for (double side : {-1.0, 1.0}) {
        addTube(mesh, {side * 23, 212, -134}, {side * 44, 193, -191}, 7, 6, 8,
                {{0.8, trim}, {1.0, boots}});                                            // arm
        addTube(mesh, {side * 14, 146, -82}, {side * 23, 156, -143}, 10.5, 9, 8, suit);  // thigh
        addTube(mesh, {side * 23.5, 158, -144}, {side * 21, 80, -126}, 8.5, 7.5, 8,
                {{0.7, trim}, {1.0, boots}});  // shin
    }
    return mesh;
}

Mesh helmet(const std::string& material) {
    Mesh mesh = namedMesh("helmet", material);
    // The visor: a band across the front, between brow and chin.
    addEllipsoid(mesh, {0, 246, -156}, {24, 23, 27}, 20, 12, [](P3 d) {
        return swatch(d.z < -0.45 && d.y < 0.42 && d.y > -0.2 && std::fabs(d.x) < 0.78 ? Visor : Helmet);
    });
    return mesh;
}

}  // namespace

const char* riderModelFile(RiderLivery livery) {
    return livery == RiderLivery::Lead ? "models/plux.3DS" : "models/plux_red.3DS";
}

const char* riderTextureFile(RiderLivery livery) {
    return livery == RiderLivery::Lead ? "plux.bmp" : "plux_red.bmp";
}

const char* riderWheelTextureFile(RiderLivery livery) {
    return livery == RiderLivery::Lead ? "plux_wheel.bmp" : "plux_red_wheel.bmp";
}

Model riderModel(RiderLivery livery) {
    Model model;
    const std::string material = livery == RiderLivery::Lead ? "plux paint" : "plux red paint";
    const std::string wheels = livery == RiderLivery::Lead ? "plux wheel" : "plux red wheel";
    model.materials.push_back({material, 255, 255, 255, riderTextureFile(livery)});
    model.materials.push_back({wheels, 255, 255, 255, riderWheelTextureFile(livery)});
    // Objects 3 and 4 must be the wheels: the show spins exactly those two.
    model.meshes.push_back(frame(material));
    model.meshes.push_back(body(material));
    model.meshes.push_back(rider(material));
    model.meshes.push_back(wheel("front wheel", wheels, frontWheelPivot, frontWheelRadius));
    model.meshes.push_back(wheel("rear wheel", wheels, rearWheelPivot, rearWheelRadius));
    model.meshes.push_back(helmet(material));
    return model;
}

}  // namespace pack::scene

void pack::addRiders(Files& files) {
    using namespace pack::scene;
    for (RiderLivery livery : {RiderLivery::Lead, RiderLivery::Red}) {
        files.push_back({riderModelFile(livery), encode3ds(riderModel(livery))});
        files.push_back({std::string("models/") + riderTextureFile(livery),
                         encodeBmp(paletteImage(riderPalette(livery)))});
        files.push_back({std::string("models/") + riderWheelTextureFile(livery),
                         encodeBmp(wheelImage(riderPalette(livery)))});
    }
}
