// record/contact_sheet.cpp -- thumbs, labels and the sheet.
#include "record/contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace record {

namespace {

// Builds one labelled picture out of many frames. pickSheetFrames chooses the candidates by stage
// and then by distance in time; composeSheet copies thumbs into a grid, each stamped with its time
// through timeLabel and drawLabel. drawLabel looks up bit rows in the glyph table and paints each
// set bit as a square with fill. shrink stands apart and reduces a picture by averaging blocks of
// source pixels.
constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;

// Rows top to bottom, bit 4 the leftmost pixel.
struct Glyph {
    char c;
    uint8_t rows[glyphHeight];
};
constexpr Glyph glyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},
};

// Null for a character without a glyph, the space included; drawLabel then leaves that cell black.
const uint8_t* glyphRows(char c) {
    for (const Glyph& g : glyphs)
        if (g.c == c)
            return g.rows;
    return nullptr;
}

// Clips the box to the picture, so a label larger than its thumb never writes outside the pixels.
void fill(Picture& p, int x0, int y0, int w, int h, uint8_t value) {
    for (int y = std::max(0, y0); y < std::min(p.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x0 + w); ++x)
            for (int k = 0; k < 3; ++k)
                p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + k] = value;
}

}  // namespace

Picture shrink(const Picture& source, int width, int height) {
    Picture out;
    out.width = width;
    out.height = height;
    out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        // Neighbouring ranges meet without overlap: 5 source rows shrunk to 2 give rows 0-1 and
        // 2-4. The max keeps at least one row in each range, so the division below never sees
        // zero.
        const int sy0 = y * source.height / height, sy1 = std::max(sy0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int sx0 = x * source.width / width, sx1 = std::max(sx0 + 1, (x + 1) * source.width / width);
            for (int k = 0; k < 3; ++k) {
                unsigned sum = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx)
                        sum += source.rgb[(static_cast<size_t>(sy) * source.width + sx) * 3 + k];
                const unsigned n = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
                // Adding half the divisor rounds to nearest: a sum of 7 over 2 pixels gives 4.
                out.rgb[(static_cast<size_t>(y) * width + x) * 3 + k] = static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

void drawLabel(Picture& picture, const std::string& text, int scale, int margin) {
    const int advance = (glyphWidth + 1) * scale;
    // Each character takes 6 font pixels, its gap included, plus one for the left border: 6
    // characters at scale 1 make 37.
    const int boxWidth = static_cast<int>(text.size()) * advance + scale;
    const int boxHeight = (glyphHeight + 2) * scale;
    const int boxX = margin, boxY = picture.height - margin - boxHeight;
    fill(picture, boxX, boxY, boxWidth, boxHeight, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = glyphRows(text[i]);
        if (!rows)
            continue;
        const int left = boxX + scale + static_cast<int>(i) * advance;
        for (int r = 0; r < glyphHeight; ++r)
            for (int c = 0; c < glyphWidth; ++c)
                if (rows[r] & (0x10 >> c))
                    fill(picture, left + c * scale, boxY + scale + r * scale, scale, scale, 255);
    }
}

std::string timeLabel(uint32_t ms) {
    char text[32];
    // Hundredths are cut, not rounded: 12345 ms reads "12.34 s".
    std::snprintf(text, sizeof text, "%u.%02u s", ms / 1000u, (ms % 1000u) / 10u);
    return text;
}

std::vector<size_t> pickSheetFrames(const std::vector<SheetFrame>& candidates, size_t count) {
    // The map iterates in ascending stage order, so when `count` is below the number of stages the
    // later ones are left out.
    std::map<int, std::vector<size_t>> byStage;
    for (size_t i = 0; i < candidates.size(); ++i)
        byStage[candidates[i].stage].push_back(i);
    std::vector<size_t> picked;
    for (const auto& stage : byStage) {
        if (picked.size() == count)
            break;
        picked.push_back(stage.second[stage.second.size() / 2]);
    }
    while (picked.size() < count && picked.size() < candidates.size()) {
        // The size serves as "none yet", so the first unpicked candidate is accepted even with a
        // gap of 0. The loop condition guarantees that one exists.
        size_t best = candidates.size();
        uint32_t bestGap = 0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (std::find(picked.begin(), picked.end(), i) != picked.end())
                continue;
            // Distance to the nearest picked frame: with 1000 ms picked, candidates at 0 and 5000
            // score 1000 and 4000, so 5000 wins. Ties go to the earlier candidate.
            uint32_t gap = UINT32_MAX;
            for (size_t p : picked) {
                const uint32_t a = candidates[i].atMs, b = candidates[p].atMs;
                gap = std::min(gap, a > b ? a - b : b - a);
            }
            if (best == candidates.size() || gap > bestGap) {
                best = i;
                bestGap = gap;
            }
        }
        picked.push_back(best);
    }
    // Picks were added by stage and by gap, so sorting the indices restores frame order.
    std::sort(picked.begin(), picked.end());
    return picked;
}

Picture composeSheet(const std::vector<const SheetFrame*>& frames, int columns) {
    Picture sheet;
    if (frames.empty() || columns <= 0)
        return sheet;
    // The first thumb sets the cell size for the whole sheet.
    const int tw = frames.front()->thumb.width, th = frames.front()->thumb.height;
    // Rounds up so that a partly filled last row counts: 10 frames in 4 columns need 3 rows.
    const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
    sheet.width = tw * columns;
    sheet.height = th * rows;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 0);
    const int scale = std::max(1, th / 60);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Labels a copy, because the caller's thumb is const and stays unlabelled.
        Picture thumb = frames[i]->thumb;
        drawLabel(thumb, timeLabel(frames[i]->atMs), scale, scale * 2);
        const int ox = static_cast<int>(i % columns) * tw, oy = static_cast<int>(i / columns) * th;
        // A thumb of another size is cropped to its cell or leaves the rest of it black.
        for (int y = 0; y < std::min(th, thumb.height); ++y)
            std::copy_n(thumb.rgb.begin() + static_cast<size_t>(y) * thumb.width * 3,
                        std::min(tw, thumb.width) * 3,
                        sheet.rgb.begin() + (static_cast<size_t>(oy + y) * sheet.width + ox) * 3);
    }
    return sheet;
}

}  // namespace record
