// scenery/terrain.cpp -- reads the terrain model on the loader thread.
#include "scenery/terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/show_files.h"
#include "scenery/display_list.h"

Terrain::Terrain() {
    const std::string path = modelPath(terrainModelFile);
    // A missing or damaged file is reported by the reader; the terrain then stays empty.
    loader.Import3DS(model, path.c_str());
    buildCornerArrays(model);
    const size_t count = std::min(static_cast<size_t>(std::max(model.objectCount, 0)), model.objects.size());
    for (size_t i = 0; i < count; ++i) {
        const MeshObject& object = model.objects[i];
        if (object.faceCount <= 0 || !object.cornerVertices)
            continue;
        for (int c = 0; c < 3 * object.faceCount; ++c) {
            const float y = object.cornerVertices[c].y;
            if (!std::isfinite(y))
                continue;
            if (!hasFloor || y < floorHeight)
                floorHeight = y;
            hasFloor = true;
        }
    }
}

void Terrain::buildGround() {
    if (hasFloor && ground.empty())
        ground = GroundSheet(model, floorHeight);
}
