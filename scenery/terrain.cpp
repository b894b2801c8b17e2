// scenery/terrain.cpp -- reads the terrain model on the loader thread.
#include "scenery/terrain.h"

#include <string>

#include "platform/data_dir.h"
#include "scenery/display_list.h"

Terrain::Terrain() {
    const std::string path = platform::modelPath("terrain.3DS");
    // A missing or damaged file is reported by the reader; the terrain then stays empty.
    loader.Import3DS(model, path.c_str());
    buildCornerArrays(model);
}
