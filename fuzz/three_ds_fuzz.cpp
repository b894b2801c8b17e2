// fuzz/three_ds_fuzz.cpp -- the 3DS reader on arbitrary bytes, then the corner arrays built from what it kept.
#include <cstdint>
#include <cstdlib>

#include "assets/three_ds_loader.h"
#include "scenery/display_list.h"

namespace {

// What every consumer of a model relies on; a breach is a finding even without a sanitizer report.
void checkModel(const Model3ds& model) {
    if (model.objectCount != static_cast<int>(model.objects.size()) ||
        model.materialCount != static_cast<int>(model.materials.size()))
        abort();
    for (const MeshObject& o : model.objects) {
        if (o.vertexCount < 0 || o.faceCount < 0 || (o.vertexCount > 0 && (!o.vertices || !o.normals)))
            abort();
        if (o.texCoords && o.texCoordCount < o.vertexCount)
            abort();
        for (int f = 0; f < o.faceCount; ++f)
            for (int k = 0; k < 3; ++k)
                if (o.faces[f].vertexIndex[k] < 0 || o.faces[f].vertexIndex[k] >= o.vertexCount)
                    abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model3ds model;
    ThreeDsLoader loader;
    if (loader.Import3DSFromMemory(model, data, size, "fuzz.3ds")) {
        checkModel(model);
        buildCornerArrays(model);
    }
    return 0;
}
