// record/record_variant.h -- which of the two programs a recorder records.
//
// Each recorder links one of record_variant_feedback.cpp and record_variant_accum.cpp, beside the
// matching app/variant_*_gl.cpp.
#pragma once

namespace recordvariant {

extern const char* const name;            // "feedback" or "accum", as --variant names it
extern const char* const showProgram;     // "teaser" or "teaser_accum"
extern const char* const siblingProgram;  // the recorder of the other variant

}  // namespace recordvariant
