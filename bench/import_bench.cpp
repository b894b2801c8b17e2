// bench/import_bench.cpp -- what reading a large 3DS file costs: our import with normals, next to
// assimp's import of the same file and a plain read of its bytes (the floor).
//
// The file is written once into the build directory: two objects of 65,535 vertices and 65,024
// faces each (130,048 faces, about 3.4 MB), one with texture coordinates, both with a material group.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "assets/normals.h"
#include "assets/three_ds_loader.h"
#include "tests/support/chunk_builder.h"

namespace {

namespace ch = testsupport::chunks;

constexpr int gridColumns = 255;
constexpr int gridRows = 257;  // 255 x 257 = 65,535 vertices, the 16-bit limit

std::string gridObject(const std::string& name, float offset, bool texCoords) {
    std::vector<ch::FileVertex> vertices;
    std::vector<ch::TexCoord> uvs;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c) {
            const float x = offset + c * 0.5f, y = r * 0.5f;
            vertices.push_back({x, y, std::sin(x * 0.3f) * std::cos(y * 0.2f) * 4.0f});
            uvs.push_back({c / float(gridColumns - 1), r / float(gridRows - 1)});
        }
    // One triangle per grid cell: 254 x 256 = 65,024 faces.
    std::vector<ch::Triangle> faces;
    std::vector<uint16_t> group;
    for (int r = 0; r + 1 < gridRows; ++r)
        for (int c = 0; c + 1 < gridColumns; ++c) {
            const auto at = [](int row, int column) { return static_cast<uint16_t>(row * gridColumns + column); };
            group.push_back(static_cast<uint16_t>(faces.size()));
            faces.push_back({at(r, c), at(r, c + 1), at(r + 1, c)});
        }
    const std::string mesh = ch::vertexList(vertices) + ch::faceList(faces, ch::materialGroup("Ground", group)) +
                             (texCoords ? ch::texCoordList(uvs) : "");
    return ch::object(name, mesh);
}

const std::string& benchFile() {
    static const std::string path = [] {
        const std::string file = std::string(TEASER_BUILD_DIR) + "/import_bench.3ds";
        const std::string bytes = ch::file(ch::objectInfo(ch::material("Ground", 90, 120, 60, "ground.bmp") +
                                                          gridObject("Near", 0, true) + gridObject("Far", 200, false)));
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

// The floor: open, size, read into one buffer, close, as the import itself reads.
void PlainRead(benchmark::State& state) {
    const std::string& path = benchFile();
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("no bench file");
            break;
        }
        struct stat info;
        fstat(fileno(file), &info);
        const size_t capacity = static_cast<size_t>(info.st_size) + 1;
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]);
        size_t got = fread(buffer.get(), 1, capacity, file);
        fclose(file);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::DoNotOptimize(got);
        buffer.reset();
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
