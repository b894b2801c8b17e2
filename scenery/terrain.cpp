// scenery/terrain.cpp -- reads the terrain model on the loader thread.
#include "scenery/terrain.h"

#include <string>

#include "app/show_files.h"
#include "scenery/display_list.h"

Terrain::Terrain() {
    const std::string path = std::string(modelFolder) + terrainModelFile;
    // A missing or damaged file is reported by the reader; the terrain then stays empty.
    loader.Import3DS(model, path.c_str());
    buildCornerArrays(model);
}
