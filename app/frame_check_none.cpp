// app/frame_check_none.cpp -- the shipped programs: nothing is checked after a frame.
#include "app/frame_check.h"

namespace framecheck {

void afterFrame() {}

}  // namespace framecheck
