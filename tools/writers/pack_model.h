// tools/writers/pack_model.h -- the asset tool's description of a model before it is written as 3DS.
//
// Positions are in the show's own axes (y up); the 3DS writer converts them to the file's axes
// (file x, y, z = x, -z, y). Faces list corners counter-clockwise seen from outside.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

struct Material {
    std::string name;
    uint8_t red = 255, green = 255, blue = 255;
    std::string textureFile;  // relative to models/; empty: untextured
};

struct Mesh {
    std::string name;
    std::vector<std::array<float, 3>> vertices;  // show axes
    std::vector<std::array<float, 2>> texCoords;  // empty, or one per vertex
    std::vector<std::array<uint16_t, 3>> faces;
    std::string material;  // name of a Material of the same model; empty: no material group
};

struct Model {
    std::vector<Material> materials;  // written before the meshes that use them
    std::vector<Mesh> meshes;
};

}  // namespace pack
