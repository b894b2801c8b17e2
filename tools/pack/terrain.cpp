// tools/pack/terrain.cpp -- the terrain model and its textures.
#include "tools/pack/terrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "tools/pack/pack.h"
#include "tools/pack/scene_layout.h"
#include "tools/pack/scene_mesh.h"
#include "tools/pack/textures.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/three_ds_writer.h"

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;

constexpr double grassTile = 24;   // world units per repeat of grass.bmp and hills.bmp
constexpr double roadRepeat = 16;  // world units along a road per repeat of its texture
constexpr double pavingTile = 8;
constexpr double roofTile = 12;
constexpr double bayWidth = 5;       // a facade texture holds four bays ...
constexpr double storeyHeight = 4;   // ... and four storeys
constexpr double doorOffset = 0.08;  // doors lie this far in front of their wall
constexpr double townRadius = 260;   // flat ground inside this radius
constexpr double crestRadius = 430;  // the hills are highest here
constexpr int sectors = 96;

struct TextureSpec {
    const char* material;
    const char* file;
};

// The terrain's materials, in the order of their textures (the objects' order is objectOrder's).
enum Layer {
    Ground,
    Hills,
    RoadTwo,
    RoadOne,
    Asphalt,
    Paving,
    BrickA,
    BrickB,
    Glass,
    DepotWall,
    GarageWall,
    Roofs,
    Doors,
    Trees,
    LayerCount
};

// The order of the terrain's objects. The roads and plazas lie above the grass and touch nothing
// else, so they go first: the grass under them then fails the depth test instead of being textured
// and painted over. Walls and trees stand in the grass and keep their place after it, so where they
// meet it at the same depth the grass still wins, as before.
constexpr Layer objectOrder[] = {RoadTwo, RoadOne, Asphalt,   Paving,     Ground, Hills, BrickA,
                                 BrickB,  Glass,   DepotWall, GarageWall, Roofs,  Doors, Trees};
constexpr bool listsEveryLayerOnce() {
    bool seen[LayerCount] = {};
    for (Layer layer : objectOrder) {
        if (seen[layer])
            return false;
        seen[layer] = true;
    }
    return std::size(objectOrder) == LayerCount;
}
static_assert(listsEveryLayerOnce(), "objectOrder must list every layer once");
const TextureSpec layers[LayerCount] = {
    {"grass", "grass.bmp"},         {"hills", "hills.bmp"},        {"road two lanes", "road2.bmp"},
    {"road one lane", "road1.bmp"}, {"asphalt", "asphalt.bmp"},    {"paving", "paving.bmp"},
    {"brick wall", "brick.bmp"},    {"stucco wall", "stucco.bmp"}, {"glass wall", "glass.bmp"},
    {"depot wall", "depot.bmp"},    {"garage wall", "garage.bmp"}, {"roof", "roof.bmp"},
    {"doorway", "door.bmp"},        {"trees", "trees.bmp"},
};

Image layerImage(Layer layer) {
    switch (layer) {
    case Ground:
        return grassTexture();
    case Hills:
        return hillTexture();
    case RoadTwo:
        return roadTexture(Marking::TwoLanes);
    case RoadOne:
        return roadTexture(Marking::OneLane);
    case Asphalt:
        return roadTexture(Marking::Plain);
    case Paving:
        return pavingTexture();
    case BrickA:
        return facadeTexture(Facade::BrickA);
    case BrickB:
        return facadeTexture(Facade::BrickB);
    case Glass:
        return facadeTexture(Facade::Glass);
    case DepotWall:
        return facadeTexture(Facade::Depot);
    case GarageWall:
        return facadeTexture(Facade::Garage);
    case Roofs:
        return roofTexture();
    case Doors:
        return doorTexture();
    case Trees:
    case LayerCount:
        break;
    }
    Palette leaves{};
    const Rgb greens[] = {{46, 96, 40}, {58, 112, 44}, {38, 84, 42}, {70, 118, 50}};
    for (int i = 0; i < paletteSwatches; ++i)
        leaves[i] = greens[i % 4];
    leaves[15] = {96, 70, 46};  // bark
    return paletteImage(leaves);
}

Layer wallLayer(Facade facade) {
    switch (facade) {
    case Facade::Depot:
        return DepotWall;
    case Facade::Garage:
        return GarageWall;
    case Facade::BrickA:
        return BrickA;
    case Facade::BrickB:
        return BrickB;
    case Facade::Glass:
        break;
    }
    return Glass;
}

double hillHeight(double r, double angle) {
    if (r <= townRadius)
        return groundHeight;
    const double crest = 52 + 34 * fractalNoise(angle / (2 * pi) * 12, 0.5, 12, 3, 81);
    const double rise = std::clamp((r - townRadius) / (crestRadius - townRadius), 0.0, 1.0);
    const double fall = std::clamp((r - crestRadius) / (terrainRadius - crestRadius), 0.0, 1.0);
    const double up = rise * rise * (3 - 2 * rise);
    return groundHeight + crest * up * (1 - 0.35 * fall * fall);
}

// The ground as rings round the origin: a flat disc for the town, then the hills.
void addGround(Mesh& ground, Mesh& hills) {
    std::vector<double> radii;
    for (double r = 30; r < townRadius; r += 30)
        radii.push_back(r);
    radii.push_back(townRadius);
    for (double r = townRadius + 15; r <= terrainRadius + 0.5; r += 15)
        radii.push_back(std::min(r, terrainRadius));
    auto point = [](double r, int sector) {
        const double angle = 2 * pi * sector / sectors;
        return P3{r * std::cos(angle), hillHeight(r, angle), r * std::sin(angle)};
    };
    auto uvOf = [](P3 p) {
        return Swatch{static_cast<float>(p.x / grassTile), static_cast<float>(p.z / grassTile)};
    };
    // Seam vertices (sector == sectors) repeat sector 0 exactly, so the ring closes without gaps.
    auto vertex = [&](Mesh& mesh, double r, int sector) {
        const P3 p = point(r, sector % sectors);
        return addVertex(mesh, p, uvOf(p));
    };
    const uint16_t centre = addVertex(ground, {0, groundHeight, 0}, {0, 0});
    std::vector<uint16_t> in;
    for (int s = 0; s < sectors; ++s)
        in.push_back(vertex(ground, radii[0], s));
    for (int s = 0; s < sectors; ++s)
        ground.faces.push_back({centre, in[(s + 1) % sectors], in[s]});
    // Consecutive rings of one mesh share their vertices, so the slopes shade smoothly.
    Mesh* inMesh = &ground;
    for (size_t k = 1; k < radii.size(); ++k) {
        Mesh& mesh = radii[k] <= townRadius ? ground : hills;
        if (&mesh != inMesh) {
            for (int s = 0; s < sectors; ++s)
                in[s] = vertex(mesh, radii[k - 1], s);
            inMesh = &mesh;
        }
        std::vector<uint16_t> out;
        for (int s = 0; s < sectors; ++s)
            out.push_back(vertex(mesh, radii[k], s));
        for (int s = 0; s < sectors; ++s) {
            const int t = (s + 1) % sectors;
            // Counter-clockwise seen from above (+y): the angle grows from +x towards +z.
            mesh.faces.push_back({in[s], in[t], out[t]});
            mesh.faces.push_back({in[s], out[t], out[s]});
        }
        in = out;
    }
}

// A flat rectangle facing up, cut into pieces no longer than `piece` along its long side, with
// texture coordinates from `uvAt`.
template <class UvAt> void addGroundRect(Mesh& mesh, const Rect& r, double y, double piece, UvAt uvAt) {
    const bool alongX = (r.x1 - r.x0) >= (r.z1 - r.z0);
    const double length = alongX ? r.x1 - r.x0 : r.z1 - r.z0;
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / piece)));
    for (int i = 0; i < pieces; ++i) {
        const double a = static_cast<double>(i) / pieces, b = static_cast<double>(i + 1) / pieces;
        Rect part = r;
        if (alongX)
            part.x0 = r.x0 + (r.x1 - r.x0) * a, part.x1 = r.x0 + (r.x1 - r.x0) * b;
        else
            part.z0 = r.z0 + (r.z1 - r.z0) * a, part.z1 = r.z0 + (r.z1 - r.z0) * b;
        const P3 corners[4] = {
            {part.x0, y, part.z0}, {part.x0, y, part.z1}, {part.x1, y, part.z1}, {part.x1, y, part.z0}};
        float uvs[4][2];
        for (int k = 0; k < 4; ++k) {
            const Swatch uv = uvAt(corners[k]);
            uvs[k][0] = uv.u;
            uvs[k][1] = uv.v;
        }
        addQuad(mesh, corners, uvs);
    }
}

void addStreet(Mesh& mesh, const Street& street) {
    const Rect& r = street.area;
    addGroundRect(mesh, r, streetHeight, 24, [&](P3 p) {
        // u across the road, v along it.
        if (street.alongZ)
            return Swatch{static_cast<float>((p.x - r.x0) / (r.x1 - r.x0)),
                          static_cast<float>(p.z / roadRepeat)};
        return Swatch{static_cast<float>((p.z - r.z0) / (r.z1 - r.z0)), static_cast<float>(p.x / roadRepeat)};
    });
}

// The walls of a building, and hidden triangles just under its roof and above its floor that
// share the walls' top and bottom vertices. The reader gives each vertex the area-weighted mean
// of the faces that share it, so these tilt the walls' normals upwards: the drive's light shines
// from the viewer's up, and upright walls would otherwise show only the dim ambient light.
void addWalls(Mesh& mesh, const Building& b) {
    const Rect& f = b.foot;
    const P3 corner[4] = {{f.x0, 0, f.z0}, {f.x0, 0, f.z1}, {f.x1, 0, f.z1}, {f.x1, 0, f.z0}};
    const double depth = std::min(f.x1 - f.x0, f.z1 - f.z0);
    const int lifts = std::clamp(static_cast<int>(std::lround(3 * b.height / depth)), 1, 12);
    const P3 middle{(f.x0 + f.x1) / 2, 0, (f.z0 + f.z1) / 2};
    for (int side = 0; side < 4; ++side) {
        // Walls run clockwise seen from above, so that each faces outwards.
        const P3 a = corner[(side + 1) % 4], c = corner[side];
        const double width = std::hypot(c.x - a.x, c.z - a.z);
        const float u1 = static_cast<float>(width / (4 * bayWidth));
        const float v0 = static_cast<float>(groundHeight / (4 * storeyHeight));
        const float v1 = static_cast<float>(b.height / (4 * storeyHeight));
        const uint16_t bottomA = addVertex(mesh, {a.x, groundHeight, a.z}, {0, v0});
        const uint16_t bottomC = addVertex(mesh, {c.x, groundHeight, c.z}, {u1, v0});
        const uint16_t topC = addVertex(mesh, {c.x, b.height, c.z}, {u1, v1});
        const uint16_t topA = addVertex(mesh, {a.x, b.height, a.z}, {0, v1});
        addFacingAway(mesh, bottomA, bottomC, topC, middle);
        addFacingAway(mesh, bottomA, topC, topA, middle);
        for (int k = 0; k < lifts; ++k) {
            // Apexes spread over the middle of the footprint, all facing up.
            const double t = (k + 0.5) / lifts;
            const P3 apex{f.x0 + (f.x1 - f.x0) * (0.25 + 0.5 * t), 0,
                          f.z0 + (f.z1 - f.z0) * (0.75 - 0.5 * t)};
            const uint16_t high = addVertex(mesh, {apex.x, b.height - 0.05, apex.z}, {0, 0});
            const uint16_t low = addVertex(mesh, {apex.x, groundHeight + 0.02, apex.z}, {0, 0});
            addFacingAway(mesh, topA, topC, high, {apex.x, -1e3, apex.z});
            addFacingAway(mesh, bottomA, bottomC, low, {apex.x, -1e3, apex.z});
        }
    }
}

void addRoof(Mesh& mesh, const Building& b) {
    addGroundRect(mesh, b.foot, b.height, 1e9, [](P3 p) {
        return Swatch{static_cast<float>(p.x / roofTile), static_cast<float>(p.z / roofTile)};
    });
}

void addDoor(Mesh& mesh, const Door& door) {
    const double half = door.width / 2;
    const double out = door.outward * doorOffset;
    const P3 facing = door.wallAlongZ ? P3{door.outward, 0, 0} : P3{0, 0, door.outward};
    P3 corners[4];
    if (door.wallAlongZ) {
        const double x = door.centre.x + out;
        corners[0] = {x, streetHeight, door.centre.z - half},
        corners[1] = {x, streetHeight, door.centre.z + half};
        corners[2] = {x, door.height, door.centre.z + half},
        corners[3] = {x, door.height, door.centre.z - half};
    } else {
        const double z = door.centre.z + out;
        corners[0] = {door.centre.x - half, streetHeight, z},
        corners[1] = {door.centre.x + half, streetHeight, z};
        corners[2] = {door.centre.x + half, door.height, z},
        corners[3] = {door.centre.x - half, door.height, z};
    }
    // Counter-clockwise seen from the street: swap the sides if the quad faces into the wall.
    if (dot(cross(corners[1] - corners[0], corners[2] - corners[0]), facing) < 0) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    addQuad(mesh, corners, uvs);
}

void addTree(Mesh& mesh, const Tree& tree, int index) {
    const P3 base{tree.base.x, groundHeight, tree.base.z};
    const double h = tree.height;
    addTube(mesh, base, base + P3{0, h * 0.45, 0}, 0.45, 0.35, 6, swatch(15));
    addEllipsoid(mesh, base + P3{0, h * 0.62, 0}, {h * 0.3, h * 0.4, h * 0.3}, 8, 5, swatch(index % 4));
}

}  // namespace

double groundAt(double x, double z) { return hillHeight(std::hypot(x, z), std::atan2(z, x)); }

Model terrainModel() {
    Model model;
    std::vector<Mesh> meshes(LayerCount);
    for (int i = 0; i < LayerCount; ++i) {
        model.materials.push_back({layers[i].material, 255, 255, 255, layers[i].file});
        meshes[i].name = layers[i].material;
        meshes[i].material = layers[i].material;
    }
    const Layout& town = townLayout();
    addGround(meshes[Ground], meshes[Hills]);
    for (const Street& street : town.streets)
        addStreet(meshes[street.marking == Marking::TwoLanes
                             ? RoadTwo
                             : (street.marking == Marking::OneLane ? RoadOne : Asphalt)],
                  street);
    for (const Rect& plaza : town.plazas)
        addGroundRect(meshes[Paving], plaza, streetHeight, 24, [](P3 p) {
            return Swatch{static_cast<float>(p.x / pavingTile), static_cast<float>(p.z / pavingTile)};
        });
    for (const Building& b : town.buildings) {
        addWalls(meshes[wallLayer(b.facade)], b);
        addRoof(meshes[Roofs], b);
    }
    for (const Door& door : town.doors)
        addDoor(meshes[Doors], door);
    for (size_t i = 0; i < town.trees.size(); ++i)
        addTree(meshes[Trees], town.trees[i], static_cast<int>(i));
    for (Layer layer : objectOrder)
        if (!meshes[layer].faces.empty())
            model.meshes.push_back(std::move(meshes[layer]));
    return model;
}

}  // namespace pack::scene

void pack::addTerrain(Files& files) {
    using namespace pack::scene;
    files.push_back({"models/terrain.3DS", encode3ds(terrainModel())});
    for (int i = 0; i < LayerCount; ++i)
        files.push_back(
            {std::string("models/") + layers[i].file, encodeBmp(layerImage(static_cast<Layer>(i)))});
}
