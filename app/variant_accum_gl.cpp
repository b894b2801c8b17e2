// app/variant_accum_gl.cpp -- the accum blur variant (the blur work fills this in).
#include "app/variant.h"
