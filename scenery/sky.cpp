// scenery/sky.cpp -- reads the sky model on the loader thread.
#include "scenery/sky.h"

#include <string>

#include "assets/show_files.h"
#include "scenery/display_list.h"

Sky::Sky() {
    const std::string path = modelPath(skyModelFile);
    // A missing or damaged file is reported by the reader; the sky then stays empty.
    loader.Import3DS(model, path.c_str());
    buildCornerArrays(model);
}
