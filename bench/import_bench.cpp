// bench/import_bench.cpp -- what reading a large 3DS file costs: our import with normals, next to
// assimp's import of the same file and a plain read of its bytes (the floor).
//
// The file is written once into the build directory, by the asset tool's 3DS writer: two objects of
// 65,535 vertices and 65,024 faces each (130,048 faces, about 3.4 MB), one with texture coordinates
// and a textured material, the other with a plain one; every face in its object's material group.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "assets/normals.h"
#include "assets/three_ds_loader.h"
#include "platform/file_read.h"
#include "tools/writers/pack_model.h"
#include "tools/writers/three_ds_writer.h"

namespace {

constexpr int gridColumns = 255;
constexpr int gridRows = 257;  // 255 x 257 = 65,535 vertices, the 16-bit limit

// A height field over the file's x-y plane (the show's x and -z), its height the file's z (the
// show's y); with texture coordinates, its faces are "Ground", else "Rock".
pack::Mesh gridObject(const std::string& name, float offset, bool texCoords) {
    pack::Mesh mesh;
    mesh.name = name;
    mesh.material = texCoords ? "Ground" : "Rock";
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c) {
            const float x = offset + c * 0.5f, y = r * 0.5f;
            mesh.vertices.push_back({x, std::sin(x * 0.3f) * std::cos(y * 0.2f) * 4.0f, -y});
            if (texCoords)
                mesh.texCoords.push_back({c / float(gridColumns - 1), r / float(gridRows - 1)});
        }
    // One triangle per grid cell: 254 x 256 = 65,024 faces.
    for (int r = 0; r + 1 < gridRows; ++r)
        for (int c = 0; c + 1 < gridColumns; ++c) {
            const auto at = [](int row, int column) { return static_cast<uint16_t>(row * gridColumns + column); };
            mesh.faces.push_back({at(r, c), at(r, c + 1), at(r + 1, c)});
        }
    return mesh;
}

const std::string& benchFile() {
    static const std::string path = [] {
        const std::string file = std::string(TEASER_BUILD_DIR) + "/import_bench.3ds";
        pack::Model model;
        model.materials = {{"Ground", 90, 120, 60, "ground.bmp"}, {"Rock", 110, 100, 90, ""}};
        model.meshes = {gridObject("Near", 0, true), gridObject("Far", 200, false)};
        const std::string bytes = pack::encode3ds(model);
        FILE* out = fopen(file.c_str(), "wb");
        if (out) {
            fwrite(bytes.data(), 1, bytes.size(), out);
            fclose(out);
        }
        return file;
    }();
    return path;
}

int64_t fileSize(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// Arg 1: every iteration starts on memory fresh from the system, as a new process does (the heap
// is handed back between iterations, outside the timing).
void freshMemory(benchmark::State& state) {
    if (state.range(0) == 0)
        return;
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// The floor: the whole file read into one buffer, by the read the import itself makes.
void PlainRead(benchmark::State& state) {
    const std::string& path = benchFile();
    for (auto _ : state) {
        {
            platform::FileBytes bytes;
            if (!platform::readWholeFile(path.c_str(), bytes)) {
                state.SkipWithError("no bench file");
                break;
            }
            benchmark::DoNotOptimize(bytes.data());
        }
        freshMemory(state);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK(PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Read, parse, repair checks and normals: what a scene object pays for its model.
void Import3DS(benchmark::State& state) {
    const std::string& path = benchFile();
    for (auto _ : state) {
        {
            Model3ds model;
            ThreeDsLoader loader;
            if (!loader.Import3DS(model, path.c_str()) || model.objectCount != 2) {
                state.SkipWithError("import failed");
                break;
            }
            benchmark::DoNotOptimize(model.objects[1].normals.get());
        }
        freshMemory(state);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK(Import3DS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The normals alone, on a model read once.
void GenerateNormals(benchmark::State& state) {
    Model3ds model;
    ThreeDsLoader loader;
    loader.Import3DS(model, benchFile().c_str());
    for (auto _ : state) {
        generateNormals(model);
        benchmark::DoNotOptimize(model.objects[0].normals.get());
    }
}
BENCHMARK(GenerateNormals)->Unit(benchmark::kMillisecond);

// assimp on the same file: arg 0 without post-processing, arg 1 joining identical vertices and
// generating smooth normals (the nearest match to what our import delivers).
void AssimpImport(benchmark::State& state) {
    const std::string& path = benchFile();
    const unsigned flags = state.range(0) ? aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals : 0;
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, flags);
        if (!scene || scene->mNumMeshes == 0) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK(AssimpImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Freed blocks stay in the heap instead of going back to the system, so that an iteration pays no
// first-touch page faults (costly on this kind of virtual machine, and paid once per process in
// the program) unless it asks for fresh memory (Arg 1).
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
