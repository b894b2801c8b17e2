// record/record_variant_feedback.cpp -- teaser_record records teaser (texture-feedback blur).
#include "record/record_variant.h"

namespace recordvariant {

const char* const name = "feedback";
const char* const showProgram = "teaser";
const char* const siblingProgram = "teaser_accum_record";

}  // namespace recordvariant
