// tools/pack/screenshot.h -- the background picture of the title and end screens (screenshot.bmp).
#pragma once
#include "tools/writers/bmp_writer.h"

namespace pack::scene {

// 512 x 512: the town at night, dark enough for the bright titles drawn over it.
Image screenshotPicture();

}  // namespace pack::scene
