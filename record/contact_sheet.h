// record/contact_sheet.h -- one picture of small frames, one from each stage, each with its time.
//
// Pure code on RGB pictures (3 bytes a pixel, top row first); no GL, any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace record {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, R G B, top row first
};

// A box-filtered copy of `source` at width x height (each no larger than the source's).
Picture shrink(const Picture& source, int width, int height);

// Writes `text` in a 5 x 7 pixel font scaled by `scale`, white on a black box, with its lower left
// corner `margin` pixels in from the lower left of the picture. Characters the font lacks (it has
// the digits, '.', ':', 's' and the space) are drawn as blanks.
void drawLabel(Picture& picture, const std::string& text, int scale, int margin);

// Label for a time on the recorder's clock: "12.35 s".
std::string timeLabel(uint32_t ms);

struct SheetFrame {
    uint64_t frame;
    uint32_t atMs;
    int stage;       // frames of one stage share it; stages count up through the show
    Picture thumb;
};

// Picks at most `count` of `candidates` (in frame order): the middle candidate of every stage
// first, then, while room is left, the candidate furthest in time from those already picked.
// Returns indices into `candidates`, in frame order.
std::vector<size_t> pickSheetFrames(const std::vector<SheetFrame>& candidates, size_t count);

// Lays the thumbs out in rows of `columns`, each labelled with its time; black where none.
Picture composeSheet(const std::vector<const SheetFrame*>& frames, int columns);

}  // namespace record
