// tools/writers/extruded_text.h -- words of a TrueType font as solid 3D meshes for the text models.
//
// Glyph outlines are read with FreeType in font units, their curves flattened, the filled area
// tessellated with GLU's tessellator (nonzero winding, as TrueType fills; it needs no GL context)
// and extruded: a front face at z = 0 facing +z, a back face at z = -depth, and side walls between
// them. Fronts and backs share no vertex with the sides, and walls share a vertex only where the
// outline turns gently, so the reader's averaged normals keep the letters' edges sharp. All
// lengths are in model units, x to the right and y up with the baseline at y = 0.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "tools/writers/pack_model.h"

namespace pack {

struct TextStyle {
    double emSize = 40;         // model units per em
    double depth = 6;           // extrusion behind the front face
    double flatness = 0.003;    // largest distance of a flattened curve from the true one, in ems
    double creaseDegrees = 35;  // outline turns sharper than this get a hard edge on the walls
};

// Ink and pen extents of a text set at pen x = 0 on the baseline y = 0.
struct TextExtent {
    double advance = 0;  // where the pen ends, kerning included
    double inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
};

class TextFont {
public:
    TextFont();
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    // Opens a TrueType file; false with `problem` set when FreeType cannot read it.
    bool open(const std::string& fontFile, std::string& problem);

    // A missing glyph, a font not opened or a tessellator failure ends the tool (failTool).
    TextExtent measure(const std::string& text, const TextStyle& style) const;

    // Appends the text, its pen starting at (x, y), to `model` as four parts, in this order: the
    // surfaces turned away from `eye` (a point in model units), backs then walls, and then those
    // turned towards it, walls then fronts. So a screen that draws without a depth test, in model
    // order, paints the nearest surfaces last. Meshes are named <name>_back, <name>_far_sides,
    // <name>_near_sides and <name>_front (fronts and backs with `faceMaterial`, walls with
    // `sideMaterial`, which must be in the model); a part that would pass 65535 vertices or faces
    // continues in <name>_<part>_1 and so on.
    void addText(Model& model, const std::string& text, const TextStyle& style, double x, double y,
                 const std::array<double, 3>& eye, const std::string& name, const std::string& faceMaterial,
                 const std::string& sideMaterial) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The first of the usual places of a font file that exists (system font folders); empty if none.
std::string findFontFile(const std::string& fileName);

}  // namespace pack
