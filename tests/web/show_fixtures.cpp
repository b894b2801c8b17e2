// tests/web/show_fixtures.cpp -- the page tests' faulty show files, written by the pack's own writers.
//
// web_show_fixtures names               prints the pack's file names the tests replace, as JSON
// web_show_fixtures four-objects FILE   the second rider with four objects instead of five
// web_show_fixtures many-faces FILE     one object of 65,535 faces, the most a 3DS mesh can count
#include <cstdio>
#include <fstream>
#include <string>

#include "assets/show_files.h"
#include "tools/pack/riders.h"
#include "tools/writers/three_ds_writer.h"

namespace {

bool write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "web_show_fixtures: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// A flat grid of 182 x 182 vertices (65,522 faces), topped up to 65,535 faces with its first faces
// again: every count stays within 16 bits.
pack::Model manyFaces() {
    constexpr int side = 182;
    pack::Mesh mesh;
    mesh.name = "grid";
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            mesh.vertices.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            const auto at = [](int cx, int cz) { return static_cast<uint16_t>(cz * side + cx); };
            mesh.faces.push_back({at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh.faces.push_back({at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    for (size_t i = 0; mesh.faces.size() < pack::maxMeshElements; ++i)
        mesh.faces.push_back(mesh.faces[i]);
    pack::Model model;
    model.meshes.push_back(mesh);
    return model;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "names" && argc == 2) {
        std::printf("{\"secondRider\": \"models/%s\", \"wheelPicture\": \"models/%s\", \"terrain\": \"models/%s\"}\n",
                    secondRiderModelFile, pack::scene::riderWheelTextureFile(pack::scene::RiderLivery::Red),
                    terrainModelFile);
        return 0;
    }
    if (what == "four-objects" && argc == 3) {
        pack::Model rider = pack::scene::riderModel(pack::scene::RiderLivery::Red);
        rider.meshes.resize(4);
        return write(argv[2], pack::encode3ds(rider)) ? 0 : 1;
    }
    if (what == "many-faces" && argc == 3)
        return write(argv[2], pack::encode3ds(manyFaces())) ? 0 : 1;
    std::fprintf(stderr, "usage: web_show_fixtures names | four-objects FILE | many-faces FILE\n");
    return 2;
}
