// bench/stress_load.cpp -- loading a stress pack: our 3DS import with normals, beside a plain read
// of the same bytes (the floor) and assimp's import of the same files (the peer).
//
// usage: stress_load write DIR   writes the stress pack into DIR with the asset tool's 3DS writer;
//        stress_load MODE DIR    times one load of the pack in this (fresh) process and prints
//                                "MODE_ms <ms>" (wall clock) and "MODE_cpu_ms <ms>" (the
//                                thread's processor time, page faults included: steadier on a
//                                busy machine), MODE one of floor, ours, assimp, assimp_normals.
// The pack: a terrain of one object with 65,535 vertices (255 x 257, the 16-bit limit) and
// 65,024 faces, textured, and two riders of five closed objects with 2,000 faces each (10,000
// faces a rider). Every mode reads the three files and keeps what it read until the timing ends,
// as the show keeps its models; bench/show_bench runs each mode in a process of its own, so every
// one starts on memory fresh from the system, as the loader does in the show.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/model3ds.h"
#include "assets/three_ds_loader.h"
#include "platform/file_read.h"
#include "tools/writers/pack_model.h"
#include "tools/writers/three_ds_writer.h"

namespace {

const char* const packFiles[] = {"terrain.3DS", "plux.3DS", "plux_red.3DS"};

constexpr int terrainColumns = 255;
constexpr int terrainRows = 257;  // 255 x 257 = 65,535 vertices
constexpr int riderObjects = 5;
constexpr int ringSegments = 40;  // a torus of 40 x 25 cells, two faces a cell: 2,000 faces
constexpr int tubeSegments = 25;

pack::Model terrainModel() {
    pack::Mesh mesh;
    mesh.name = "Ground";
    mesh.material = "Grass";
    for (int r = 0; r < terrainRows; ++r)
        for (int c = 0; c < terrainColumns; ++c) {
            const float x = (c - terrainColumns / 2) * 3.8f, z = (r - terrainRows / 2) * 3.8f;
            mesh.vertices.push_back({x, std::sin(x * 0.02f) * std::cos(z * 0.03f) * 12.0f, z});
            mesh.texCoords.push_back({c / 16.0f, r / 16.0f});
        }
    const auto at = [](int row, int column) { return static_cast<uint16_t>(row * terrainColumns + column); };
    // One triangle a cell, its diagonal alternating: 65,024 faces, below the 16-bit face count.
    for (int r = 0; r + 1 < terrainRows; ++r)
        for (int c = 0; c + 1 < terrainColumns; ++c) {
            if ((r + c) % 2 == 0)
                mesh.faces.push_back({at(r, c), at(r + 1, c), at(r, c + 1)});
            else
                mesh.faces.push_back({at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)});
        }
    return pack::Model{{{"Grass", 90, 140, 60, "grass.bmp"}}, {mesh}};
}

// A closed torus round the y axis at `centre`: ring radius `ring`, tube radius `tube`.
pack::Mesh torus(const std::string& name, float centre, float ring, float tube) {
    constexpr double pi = 3.14159265358979323846;
    pack::Mesh mesh;
    mesh.name = name;
    mesh.material = "Paint";
    for (int i = 0; i < ringSegments; ++i)
        for (int j = 0; j < tubeSegments; ++j) {
            const double a = 2 * pi * i / ringSegments, b = 2 * pi * j / tubeSegments;
            const double radius = ring + tube * std::cos(b);
            mesh.vertices.push_back({static_cast<float>(radius * std::cos(a)),
                                     static_cast<float>(centre + tube * std::sin(b)),
                                     static_cast<float>(radius * std::sin(a))});
            mesh.texCoords.push_back({float(i) / ringSegments, float(j) / tubeSegments});
        }
    const auto at = [](int i, int j) {
        return static_cast<uint16_t>((i % ringSegments) * tubeSegments + (j % tubeSegments));
    };
    for (int i = 0; i < ringSegments; ++i)
        for (int j = 0; j < tubeSegments; ++j) {
            mesh.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh.faces.push_back({at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    return mesh;
}

pack::Model riderModel(unsigned char red) {
    pack::Model model{{{"Paint", red, 40, 40, "palette.bmp"}}, {}};
    for (int k = 0; k < riderObjects; ++k)
        model.meshes.push_back(torus("Part" + std::to_string(k), k * 20.0f, 40.0f + k * 4, 8.0f));
    return model;
}

bool writePack(const std::string& dir) {
    const pack::Model models[] = {terrainModel(), riderModel(40), riderModel(220)};
    for (int i = 0; i < 3; ++i) {
        const std::string bytes = pack::encode3ds(models[i]);
        const std::string path = dir + "/" + packFiles[i];
        FILE* out = std::fopen(path.c_str(), "wb");
        const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out && std::fclose(out) != 0)
            return false;
        if (!written) {
            std::fprintf(stderr, "stress_load: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// The floor: the whole file read into fresh memory, by the read the import itself makes.
bool plainRead(const std::string& path, std::vector<platform::FileBytes>& kept) {
    int readError = 0;
    kept.emplace_back();
    return platform::readWholeFile(path.c_str(), kept.back(), &readError) && readError == 0;
}

double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s write|floor|ours|assimp|assimp_normals DIR\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], dir = argv[2];
    if (mode == "write")
        return writePack(dir) ? 0 : 1;

    std::vector<platform::FileBytes> bytes;
    std::vector<std::unique_ptr<Model3ds>> models;
    std::vector<std::unique_ptr<Assimp::Importer>> importers;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    bool ok = true;
    for (const char* name : packFiles) {
        const std::string path = dir + "/" + name;
        if (mode == "floor") {
            ok = ok && plainRead(path, bytes);
        } else if (mode == "ours") {
            models.push_back(std::make_unique<Model3ds>());
            ThreeDsLoader loader;
            ok = ok && loader.Import3DS(*models.back(), path.c_str()) && models.back()->objectCount > 0 &&
                 models.back()->objects[0].normals;
        } else if (mode == "assimp" || mode == "assimp_normals") {
            const unsigned flags =
                mode == "assimp" ? 0u : unsigned(aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals);
            importers.push_back(std::make_unique<Assimp::Importer>());
            const aiScene* scene = importers.back()->ReadFile(path, flags);
            ok = ok && scene && scene->mNumMeshes > 0;
        } else {
            std::fprintf(stderr, "stress_load: unknown mode %s\n", mode.c_str());
            return 2;
        }
    }
    const double cpuMs = threadCpuMs() - cpuStart;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
        std::fprintf(stderr, "stress_load: %s failed to read the pack in %s\n", mode.c_str(), dir.c_str());
        return 1;
    }
    std::printf("%s_ms %.3f\n%s_cpu_ms %.3f\n", mode.c_str(), ms, mode.c_str(), cpuMs);
    return 0;
}
