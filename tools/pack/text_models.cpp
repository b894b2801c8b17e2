// tools/pack/text_models.cpp -- the eleven 3D texts under models/schrift/ and where they rest.
#include "tools/pack/text_models.h"

#include <array>
#include <string>
#include <vector>

#include "tools/writers/extruded_text.h"
#include "tools/writers/three_ds_writer.h"
#include "tools/writers/tool_error.h"

namespace pack {

// The titles and the end screen's texts are lit by the screen light (from the lower left, in front),
// which shows a front at about three quarters of its colour, so their colours are pale; the key and
// loading texts are drawn unlit and show their colours as they are. The screens draw without a
// depth test, so the walls' darker colour is what gives the letters their depth.
const TextModelEntry textModelTable[textModelCount] = {
    {"Just.3ds", "Just", {-150, 20, -30, 20, 70}, 8, {255, 225, 100}, {205, 115, 30}},
    {"plux.3ds", "plux", {-12, 50, -12, 19.5, 50}, 8, {255, 225, 100}, {205, 115, 30}},
    {"it.3ds", "it", {120, 20, 10, 20, 70}, 8, {255, 225, 100}, {205, 115, 30}},
    {"by.3ds", "by", {-150, 10, -5, 10, 70}, 8, {255, 225, 100}, {205, 115, 30}},
    {"tolm.3DS", "tolm", {-150, 0, -40, 0, 70}, 8, {255, 225, 100}, {205, 115, 30}},
    {"nevi.3ds", "nevi", {-150, -10, -25, -10, 70}, 8, {255, 225, 100}, {205, 115, 30}},
    {"pressdtostart.3DS", "press d to start", {-15, -30, -15, -30, 70}, 6, {235, 240, 255}, {110, 120, 160}},
    {"loading1.3DS", "loading.", {-25, -30, -25, -30, 70}, 7, {130, 215, 255}, {40, 95, 150}},
    {"loading2.3DS", "loading..", {-25, -30, -25, -30, 70}, 7, {130, 215, 255}, {40, 95, 150}},
    {"comingsoon.3DS", "coming soon", {-100, 10, -35, 10, 50}, 10, {255, 225, 100}, {205, 115, 30}},
    {"ss04.3DS", "ss04", {50, -12, -15, -12, 70}, 10, {255, 120, 70}, {150, 55, 25}},
};

namespace {

constexpr char fontFileName[] = "DejaVuSans-Bold.ttf";
constexpr double depthPerEm = 0.15;  // extrusion, as a share of the letter size

// How the texts of one line are set. Row: the words side by side, one space apart, the whole line
// centred, on the baseline of the first. Alternatives: texts shown one at a time in the same place
// (the two loading states), sharing their left edge so the word stays put while the dots change,
// and centred on the mean of their centres.
struct Line {
    std::vector<int> models;
    bool alternatives;
};

const Line lines[] = {
    {{0, 1, 2}, false}, {{3}, false},   {{4}, false}, {{5}, false},
    {{6}, false},       {{7, 8}, true}, {{9}, false}, {{10}, false},
};

TextStyle styleOf(const TextModelEntry& entry) {
    TextStyle style;
    style.emSize = entry.emSize / textScale;
    style.depth = style.emSize * depthPerEm;
    return style;
}

struct Placement {
    double penX = 0;  // model units: where the text's pen starts inside its model
    double penY = 0;  // model units: its baseline
};

// Pen positions in eye space first, then moved into each model's own units.
std::vector<Placement> placeAll(const TextFont& font) {
    std::vector<Placement> placements(textModelCount);
    for (const Line& line : lines) {
        const TextModelEntry& first = textModelTable[line.models.front()];
        const double baseline = restingCoordinate(first.flyIn.startY, first.flyIn.endY, first.flyIn.steps);
        std::vector<double> pens;
        double shift = 0;
        if (line.alternatives) {
            double centres = 0;
            for (int m : line.models) {
                TextExtent e = font.measure(textModelTable[m].text, styleOf(textModelTable[m]));
                centres += (e.inkLeft + e.inkRight) / 2 * textScale;
                pens.push_back(0);
            }
            shift = -centres / line.models.size();
        } else {
            const double space = font.measure(" ", styleOf(first)).advance * textScale;
            double pen = 0, left = 0, right = 0;
            for (size_t k = 0; k < line.models.size(); ++k) {
                const TextModelEntry& entry = textModelTable[line.models[k]];
                TextExtent e = font.measure(entry.text, styleOf(entry));
                if (k == 0)
                    left = pen + e.inkLeft * textScale;
                right = pen + e.inkRight * textScale;
                pens.push_back(pen);
                pen += e.advance * textScale + space;
            }
            shift = -(left + right) / 2;
        }
        for (size_t k = 0; k < line.models.size(); ++k) {
            const TextFlyIn& f = textModelTable[line.models[k]].flyIn;
            Placement& p = placements[line.models[k]];
            p.penX = (pens[k] + shift - restingCoordinate(f.startX, f.endX, f.steps)) / textScale;
            p.penY = (baseline - restingCoordinate(f.startY, f.endY, f.steps)) / textScale;
        }
    }
    return placements;
}

}  // namespace

void addTextModels(Files& files) {
    const std::string fontFile = findFontFile(fontFileName);
    if (fontFile.empty())
        failTool(std::string("the font ") + fontFileName +
                 " (DejaVu Sans Bold, Debian package fonts-dejavu-core) is not installed");
    TextFont font;
    std::string problem;
    if (!font.open(fontFile, problem))
        failTool(problem);

    std::vector<Placement> placements = placeAll(font);
    for (int m = 0; m < textModelCount; ++m) {
        const TextModelEntry& entry = textModelTable[m];
        Model model;
        model.materials.push_back({"TextFront", entry.front[0], entry.front[1], entry.front[2], ""});
        model.materials.push_back({"TextSide", entry.side[0], entry.side[1], entry.side[2], ""});
        std::string stem = entry.file;
        stem = stem.substr(0, stem.find('.'));
        // The eye in the model's own units, with the text at rest.
        const TextFlyIn& f = entry.flyIn;
        const std::array<double, 3> eye = {-restingCoordinate(f.startX, f.endX, f.steps) / textScale,
                                           -restingCoordinate(f.startY, f.endY, f.steps) / textScale,
                                           -textEyeDepth / textScale};
        font.addText(model, entry.text, styleOf(entry), placements[m].penX, placements[m].penY, eye, stem,
                     "TextFront", "TextSide");
        files.push_back({std::string("models/schrift/") + entry.file, encode3ds(model)});
    }
}

}  // namespace pack
