// record/record_variant_accum.cpp -- teaser_accum_record records teaser_accum (accumulation buffer).
#include "record/record_variant.h"

namespace recordvariant {

const char* const name = "accum";
const char* const showProgram = "teaser_accum";
const char* const siblingProgram = "teaser_record";

}  // namespace recordvariant
