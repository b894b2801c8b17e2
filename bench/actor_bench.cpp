// bench/actor_bench.cpp -- what building an actor costs: the face neighbours and planes, for the
// pack's riders and for a mesh at the 65,535-face limit, next to the direct quadratic search.
//
// The riders are read from the asset pack in the build directory (TEASER_PACK_DIR); without it
// those benchmarks report an error and the others still run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "actors/actor.h"
#include "fixtures/neighbour_scan.h"
#include "assets/three_ds_loader.h"

namespace {

constexpr int faceLimit = 65535;  // the 16-bit face count of a 3DS mesh

const char* riderFile(int type) { return type == 2 ? "models/plux.3DS" : "models/plux_red.3DS"; }

bool readRider(int type, Model3ds& model) {
    const std::string path = std::string(TEASER_PACK_DIR) + "/" + riderFile(type);
    ThreeDsLoader loader;
    return loader.Import3DS(model, path.c_str()) && model.objectCount > 0;
}

int faceTotal(const Model3ds& model) {
    int faces = 0;
    for (const MeshObject& object : model.objects)
        faces += object.faceCount;
    return faces;
}

// A triangulated grid in the xz plane, cut off at `faces` faces: an open mesh whose every inner
// edge is shared by two faces, the shape of a terrain patch or a flat part of a rider.
Model3ds gridModel(int faces) {
    constexpr int columns = 182;
    const int rows = (faces / 2 + columns - 1) / columns;
    MeshObject object;
    object.vertexCount = (columns + 1) * (rows + 1);
    object.faceCount = faces;
    object.vertices.reset(new Vec3[object.vertexCount]);
    object.normals.reset(new Vec3[object.vertexCount]);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            object.vertices[r * (columns + 1) + c] = {static_cast<float>(c), 0, static_cast<float>(r)};
            object.normals[r * (columns + 1) + c] = {0, 1, 0};
        }
    object.faces.reset(new Face[faces]);
    for (int f = 0; f < faces; ++f) {
        const int quad = f / 2, r = quad / columns, c = quad % columns;
        const int v = r * (columns + 1) + c;
        const int corners[2][3] = {{v, v + columns + 1, v + 1}, {v + 1, v + columns + 1, v + columns + 2}};
        for (int k = 0; k < 3; ++k)
            object.faces[f].vertexIndex[k] = corners[f % 2][k];
    }
    Model3ds model;
    model.objects.push_back(std::move(object));
    model.objectCount = 1;
    return model;
}

// The whole constructor of the program's actors: read, neighbours, corner arrays, planes.
void BM_RiderConstruction(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    Model3ds probe;
    if (!readRider(type, probe)) {
        state.SkipWithError("the asset pack's riders are not in the build directory");
        return;
    }
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(TEASER_PACK_DIR) != 0) {
        state.SkipWithError("cannot enter the build directory");
        return;
    }
    for (auto _ : state) {
        Actor actor(type);
        benchmark::DoNotOptimize(actor.model.objectCount);
    }
    if (chdir(previous) != 0)
        state.SkipWithError("cannot return to the working directory");
    state.counters["faces"] = faceTotal(probe);
}
BENCHMARK(BM_RiderConstruction)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

template <void (*link)(MeshObject&)> void linkRider(benchmark::State& state) {
    Model3ds model;
    if (!readRider(static_cast<int>(state.range(0)), model)) {
        state.SkipWithError("the asset pack's riders are not in the build directory");
        return;
    }
    for (auto _ : state)
        for (MeshObject& object : model.objects)
            link(object);
    state.counters["faces"] = faceTotal(model);
}

void BM_RiderNeighboursLinear(benchmark::State& state) { linkRider<linkNeighbours>(state); }
void BM_RiderNeighboursScan(benchmark::State& state) { linkRider<scanNeighbours>(state); }
void BM_RiderPlanes(benchmark::State& state) { linkRider<computePlanes>(state); }
BENCHMARK(BM_RiderNeighboursLinear)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiderNeighboursScan)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiderPlanes)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

template <void (*link)(MeshObject&)> void linkLimitMesh(benchmark::State& state) {
    Model3ds model = gridModel(faceLimit);
    for (auto _ : state)
        link(model.objects[0]);
    state.counters["faces"] = faceLimit;
}

void BM_LimitNeighboursLinear(benchmark::State& state) { linkLimitMesh<linkNeighbours>(state); }
void BM_LimitNeighboursScan(benchmark::State& state) { linkLimitMesh<scanNeighbours>(state); }
void BM_LimitPlanes(benchmark::State& state) { linkLimitMesh<computePlanes>(state); }
BENCHMARK(BM_LimitNeighboursLinear)->Unit(benchmark::kMillisecond);
// About half a minute per run: one run is enough to see the gap.
BENCHMARK(BM_LimitNeighboursScan)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LimitPlanes)->Unit(benchmark::kMillisecond);

// Neighbours, corner arrays and planes of the 65,535-face mesh, as the loader thread runs them.
void BM_LimitActorPreparation(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Model3ds model = gridModel(faceLimit);
        state.ResumeTiming();
        Actor actor(std::move(model));
        benchmark::DoNotOptimize(actor.model.objectCount);
    }
    state.counters["faces"] = faceLimit;
}
BENCHMARK(BM_LimitActorPreparation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
