// app/variant_feedback_gl.cpp -- the feedback blur variant (the blur work fills this in).
#include "app/variant.h"
