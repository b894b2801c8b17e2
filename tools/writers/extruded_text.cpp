// tools/writers/extruded_text.cpp -- words of a TrueType font as solid 3D meshes for the text models.
#include "tools/writers/extruded_text.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <vector>

#include "tools/writers/three_ds_writer.h"
#include "tools/writers/tool_error.h"

namespace pack {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int maxCurvePieces = 16;
constexpr double duplicatePointDistance = 0.01;  // font units: closer points are one point

struct Point2 {
    double x, y;
};

using Contour = std::vector<Point2>;

// One glyph in font units: flattened closed contours (no repeated closing point) and the
// triangles of its filled area over `points` (the contour points, then any the tessellator made).
struct GlyphShape {
    std::vector<Contour> contours;
    std::vector<Point2> points;
    std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from +z
    bool inkOnRight = true;                     // TrueType's convention: outer contours clockwise
};

struct Flattener {
    std::vector<Contour> contours;
    Point2 pen{0, 0};
    double tolerance = 1;  // font units

    void lineTo(Point2 p) {
        Contour& c = contours.back();
        if (std::hypot(p.x - c.back().x, p.y - c.back().y) >= duplicatePointDistance)
            c.push_back(p);
        pen = p;
    }
    // Enough pieces that no piece strays more than `tolerance` from the curve: a curve whose
    // second difference is d deviates from its chord by about d / 8 per piece count squared.
    int pieces(double deviation) const {
        int n = static_cast<int>(std::ceil(std::sqrt(deviation / (8 * tolerance))));
        return std::clamp(n, 1, maxCurvePieces);
    }
};

Point2 toPoint(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

int moveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->pen = toPoint(to);
    f->contours.back().push_back(f->pen);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    static_cast<Flattener*>(user)->lineTo(toPoint(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    Point2 p0 = f->pen, c = toPoint(control), p1 = toPoint(to);
    int n = f->pieces(2 * std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y));
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, s = 1 - t;
        f->lineTo(
            {s * s * p0.x + 2 * s * t * c.x + t * t * p1.x, s * s * p0.y + 2 * s * t * c.y + t * t * p1.y});
    }
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    Point2 p0 = f->pen, c1 = toPoint(control1), c2 = toPoint(control2), p1 = toPoint(to);
    double d1 = std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y);
    double d2 = std::hypot(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y);
    int n = f->pieces(6 * std::max(d1, d2));
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, s = 1 - t;
        double a = s * s * s, b = 3 * s * s * t, cc = 3 * s * t * t, d = t * t * t;
        f->lineTo({a * p0.x + b * c1.x + cc * c2.x + d * p1.x, a * p0.y + b * c1.y + cc * c2.y + d * p1.y});
    }
    return 0;
}

double signedArea(const Contour& c) {
    double area = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Point2& a = c[i];
        const Point2& b = c[(i + 1) % c.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Removes points where the outline runs straight on (an on-curve point in the middle of a straight
// side). The tessellator would join such a point to its neighbours with a triangle of no area; left
// out, that triangle's long edge would meet the walls' two short ones in a T, not edge to edge.
void dropStraightPoints(Contour& c) {
    bool removed = true;
    while (removed && c.size() > 3) {
        removed = false;
        for (size_t i = 0; i < c.size() && c.size() > 3; ++i) {
            const Point2& prev = c[(i + c.size() - 1) % c.size()];
            const Point2& here = c[i];
            const Point2& after = c[(i + 1) % c.size()];
            double ax = here.x - prev.x, ay = here.y - prev.y;
            double bx = after.x - here.x, by = after.y - here.y;
            if (ax * by - ay * bx == 0 && ax * bx + ay * by > 0) {
                c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
}

// The tessellator's callbacks collect triangles; vertex data carries point index + 1.
struct TessState {
    std::deque<std::array<double, 3>> coords;
    std::vector<int> corners;
    GLenum error = 0;
};

void* indexData(size_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index + 1)); }

void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}  // its presence makes GLU emit plain triangles
void GLAPIENTRY onVertex(void* vertex, void* user) {
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(vertex)) - 1;
    static_cast<TessState*>(user)->corners.push_back(index);
}
// The neighbours' data and weights are not needed: a new point carries only its position.
void GLAPIENTRY onCombine(GLdouble coords[3], void**, GLfloat*, void** out, void* user) {
    auto* state = static_cast<TessState*>(user);
    state->coords.push_back({coords[0], coords[1], 0});
    *out = indexData(state->coords.size() - 1);
}
void GLAPIENTRY onError(GLenum error, void* user) { static_cast<TessState*>(user)->error = error; }

template <typename F> _GLUfuncptr callback(F* f) { return reinterpret_cast<_GLUfuncptr>(f); }

void tessellate(GlyphShape& glyph, const std::string& what) {
    TessState state;
    for (const Contour& c : glyph.contours)
        for (const Point2& p : c)
            state.coords.push_back({p.x, p.y, 0});

    GLUtesselator* tess = gluNewTess();
    if (!tess)
        failTool("GLU could not make a tessellator");
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, callback(onBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, callback(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, callback(onVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, callback(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, callback(onError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &state);
    size_t index = 0;
    for (const Contour& c : glyph.contours) {
        gluTessBeginContour(tess);
        for (size_t i = 0; i < c.size(); ++i, ++index)
            gluTessVertex(tess, state.coords[index].data(), indexData(index));
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    if (state.error != 0 || state.corners.size() % 3 != 0)
        failTool("GLU could not tessellate " + what + " (error " + std::to_string(state.error) + ")");
    glyph.points.clear();
    for (const auto& c : state.coords)
        glyph.points.push_back({c[0], c[1]});
    for (size_t i = 0; i < state.corners.size(); i += 3) {
        std::array<int, 3> t = {state.corners[i], state.corners[i + 1], state.corners[i + 2]};
        const Point2& a = glyph.points[t[0]];
        const Point2& b = glyph.points[t[1]];
        const Point2& c = glyph.points[t[2]];
        double twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // A triangle of no area (three points on one line, as where a stem meets a crossbar) is kept:
        // it covers nothing, but without it a long edge would meet two short ones in a T.
        if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0])
            continue;
        if (twiceArea < 0)
            std::swap(t[1], t[2]);
        glyph.triangles.push_back(t);
    }
}

// The whole text before it is split into meshes: positions in model units, and triangles with the
// way they face (a front +z, a back -z, a wall away from its letter's ink) and whether they are walls.
// The facing is stored rather than computed so that a triangle of no area goes with its neighbours.
struct Solid {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<double, 3>> facing;
    std::vector<bool> isWall;

    int vertex(double x, double y, double z) {
        vertices.push_back({x, y, z});
        return static_cast<int>(vertices.size()) - 1;
    }
    void triangle(int a, int b, int c, const std::array<double, 3>& direction, bool wall) {
        triangles.push_back({a, b, c});
        facing.push_back(direction);
        isWall.push_back(wall);
    }
    // True when triangle t is turned towards `eye`.
    bool faces(size_t t, const std::array<double, 3>& eye) const {
        double towards = 0;
        for (int i = 0; i < 3; ++i) {
            double centre = (vertices[triangles[t][0]][i] + vertices[triangles[t][1]][i] +
                             vertices[triangles[t][2]][i]) / 3;
            towards += facing[t][i] * (eye[i] - centre);
        }
        return towards > 0;
    }
};

// Copies triangles into meshes of one material, each with only the vertices it uses, beginning a
// new mesh before one would pass the format's limits.
class MeshBuilder {
public:
    MeshBuilder(Model& target, const Solid& source, std::string meshName, std::string materialName)
        : model(target), solid(source), name(std::move(meshName)), material(std::move(materialName)) {}
    ~MeshBuilder() { flush(); }
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;

    void add(size_t t) {
        if (mesh.vertices.size() + 3 > maxMeshElements || mesh.faces.size() + 1 > maxMeshElements)
            flush();
        std::array<uint16_t, 3> face{};
        for (int k = 0; k < 3; ++k) {
            int v = solid.triangles[t][k];
            auto [it, isNew] = slots.emplace(v, static_cast<uint16_t>(mesh.vertices.size()));
            if (isNew) {
                const auto& p = solid.vertices[v];
                mesh.vertices.push_back(
                    {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
            }
            face[k] = it->second;
        }
        mesh.faces.push_back(face);
    }
    void flush() {
        if (mesh.faces.empty())
            return;
        mesh.name = count == 0 ? name : name + "_" + std::to_string(count);
        ++count;
        mesh.material = material;
        model.meshes.push_back(std::move(mesh));
        mesh = Mesh{};
        slots.clear();
    }

private:
    Model& model;
    const Solid& solid;
    std::string name;
    std::string material;
    Mesh mesh;
    std::map<int, uint16_t> slots;  // solid vertex -> vertex of the current mesh
    int count = 0;
};

}  // namespace

struct TextFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool ready = false;  // a scalable font is open

    void requireFont() const {
        if (!ready)
            failTool("no font is open");
    }

    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // Loads the glyph of `ch`; its advance in font units, kerning against `previous` included in
    // `kerning`. `glyphIndex` is kept for the next character's kerning.
    GlyphShape load(unsigned char ch, double flatness, FT_UInt& glyphIndex, double& advance,
                    double& kerning) const {
        requireFont();
        FT_UInt previous = glyphIndex;
        glyphIndex = FT_Get_Char_Index(face, ch);
        std::string what = std::string("the glyph of '") + static_cast<char>(ch) + "'";
        if (glyphIndex == 0)
            failTool("the font has no glyph for '" + std::string(1, static_cast<char>(ch)) + "'");
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            failTool("FreeType could not load " + what + " as an outline");
        kerning = 0;
        FT_Vector delta{0, 0};
        if (previous != 0 && FT_HAS_KERNING(face) &&
            FT_Get_Kerning(face, previous, glyphIndex, FT_KERNING_UNSCALED, &delta) == 0)
            kerning = static_cast<double>(delta.x);
        advance = static_cast<double>(face->glyph->advance.x);

        Flattener flattener;
        flattener.tolerance = flatness * face->units_per_EM;
        FT_Outline_Funcs funcs{};
        funcs.move_to = moveTo;
        funcs.line_to = lineTo;
        funcs.conic_to = conicTo;
        funcs.cubic_to = cubicTo;
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &flattener) != 0)
            failTool("FreeType could not walk the outline of " + what);

        GlyphShape glyph;
        double area = 0;
        for (Contour& c : flattener.contours) {
            while (c.size() > 1 &&
                   std::hypot(c.back().x - c.front().x, c.back().y - c.front().y) < duplicatePointDistance)
                c.pop_back();
            dropStraightPoints(c);
            if (c.size() < 3)
                continue;
            area += signedArea(c);
            glyph.contours.push_back(std::move(c));
        }
        glyph.inkOnRight = area < 0;
        if (!glyph.contours.empty())
            tessellate(glyph, what);
        return glyph;
    }
};

TextFont::TextFont() : impl(std::make_unique<Impl>()) {}
TextFont::~TextFont() = default;

bool TextFont::open(const std::string& fontFile, std::string& problem) {
    impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        problem = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(impl->library, fontFile.c_str(), 0, &impl->face) != 0) {
        impl->face = nullptr;
        problem = "FreeType could not read the font " + fontFile;
        return false;
    }
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
        problem = "the font " + fontFile + " has no outlines";
        return false;
    }
    impl->ready = true;
    return true;
}

TextExtent TextFont::measure(const std::string& text, const TextStyle& style) const {
    impl->requireFont();
    TextExtent extent;
    bool anyInk = false;
    double pen = 0;
    FT_UInt glyphIndex = 0;
    for (unsigned char ch : text) {
        double advance = 0, kerning = 0;
        GlyphShape glyph = impl->load(ch, style.flatness, glyphIndex, advance, kerning);
        double scale = style.emSize / impl->face->units_per_EM;
        pen += kerning * scale;
        for (const Contour& c : glyph.contours)
            for (const Point2& p : c) {
                double x = pen + p.x * scale, y = p.y * scale;
                if (!anyInk) {
                    extent.inkLeft = extent.inkRight = x;
                    extent.inkBottom = extent.inkTop = y;
                    anyInk = true;
                }
                extent.inkLeft = std::min(extent.inkLeft, x);
                extent.inkRight = std::max(extent.inkRight, x);
                extent.inkBottom = std::min(extent.inkBottom, y);
                extent.inkTop = std::max(extent.inkTop, y);
            }
        pen += advance * scale;
    }
    extent.advance = pen;
    return extent;
}

void TextFont::addText(Model& model, const std::string& text, const TextStyle& style, double x, double y,
                       const std::array<double, 3>& eye, const std::string& name,
                       const std::string& faceMaterial, const std::string& sideMaterial) const {
    impl->requireFont();
    Solid solid;
    const double scale = style.emSize / impl->face->units_per_EM;
    const double creaseCos = std::cos(style.creaseDegrees * pi / 180);
    const double back = -style.depth;
    double pen = x;
    FT_UInt glyphIndex = 0;
    for (unsigned char ch : text) {
        double advance = 0, kerning = 0;
        GlyphShape glyph = impl->load(ch, style.flatness, glyphIndex, advance, kerning);
        pen += kerning * scale;
        auto px = [&](const Point2& p) { return pen + p.x * scale; };
        auto py = [&](const Point2& p) { return y + p.y * scale; };

        // Front (z = 0, facing +z) and back (z = -depth, facing -z): only the points triangles use.
        std::map<int, int> frontOf;
        for (const auto& t : glyph.triangles)
            for (int corner : t)
                frontOf.emplace(corner, 0);
        for (auto& [point, front] : frontOf) {
            front = solid.vertex(px(glyph.points[point]), py(glyph.points[point]), 0);
            solid.vertex(px(glyph.points[point]), py(glyph.points[point]), back);
        }
        for (const auto& t : glyph.triangles) {
            int a = frontOf[t[0]], b = frontOf[t[1]], c = frontOf[t[2]];
            solid.triangle(a, b, c, {0, 0, 1}, false);
            solid.triangle(c + 1, b + 1, a + 1, {0, 0, -1}, false);
        }

        // Walls: one quad per outline edge. At a point where the outline turns gently the two
        // walls share their vertices (smooth shading); at a sharp turn each has its own.
        for (const Contour& contour : glyph.contours) {
            const size_t n = contour.size();
            // startOf[i]: the front vertex where the wall from point i begins; endOf[i]: where the
            // wall that arrives at point i ends. Each front vertex is followed by its back twin.
            std::vector<int> startOf(n), endOf(n);
            for (size_t i = 0; i < n; ++i) {
                const Point2& prev = contour[(i + n - 1) % n];
                const Point2& here = contour[i];
                const Point2& after = contour[(i + 1) % n];
                double ax = here.x - prev.x, ay = here.y - prev.y;
                double bx = after.x - here.x, by = after.y - here.y;
                bool smooth = (ax * bx + ay * by) > creaseCos * std::hypot(ax, ay) * std::hypot(bx, by);
                endOf[i] = solid.vertex(px(here), py(here), 0);
                solid.vertex(px(here), py(here), back);
                startOf[i] = endOf[i];
                if (!smooth) {
                    startOf[i] = solid.vertex(px(here), py(here), 0);
                    solid.vertex(px(here), py(here), back);
                }
            }
            for (size_t i = 0; i < n; ++i) {
                size_t j = (i + 1) % n;
                int frontA = startOf[i], backA = startOf[i] + 1, frontB = endOf[j], backB = endOf[j] + 1;
                // Walking from A to B with the ink on the right, the outside lies on the left; the
                // corners below run counter-clockwise seen from there. Ink on the left mirrors them.
                const double dx = contour[j].x - contour[i].x, dy = contour[j].y - contour[i].y;
                if (glyph.inkOnRight) {
                    const std::array<double, 3> outside = {-dy, dx, 0};
                    solid.triangle(frontA, backB, backA, outside, true);
                    solid.triangle(frontA, frontB, backB, outside, true);
                } else {
                    const std::array<double, 3> outside = {dy, -dx, 0};
                    solid.triangle(frontA, backA, backB, outside, true);
                    solid.triangle(frontA, backB, frontB, outside, true);
                }
            }
        }
        pen += advance * scale;
    }

    // Drawn in this order, surfaces the eye cannot see come first and the fronts last.
    struct Part {
        bool wall;
        bool facing;
        const char* suffix;
        const std::string& material;
    };
    const Part parts[] = {
        {false, false, "_back", faceMaterial},
        {true, false, "_far_sides", sideMaterial},
        {true, true, "_near_sides", sideMaterial},
        {false, true, "_front", faceMaterial},
    };
    for (const Part& part : parts) {
        MeshBuilder builder(model, solid, name + part.suffix, part.material);
        for (size_t t = 0; t < solid.triangles.size(); ++t)
            if (solid.isWall[t] == part.wall && solid.faces(t, eye) == part.facing)
                builder.add(t);
    }
}

std::string findFontFile(const std::string& fileName) {
    static const char* const folders[] = {
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/dejavu",
        "/usr/share/fonts/TTF",
        "/usr/share/fonts/dejavu-sans-fonts",
        "/usr/local/share/fonts",
        "/usr/share/fonts/truetype",
        "/usr/share/fonts",
    };
    for (const char* folder : folders) {
        std::filesystem::path path = std::filesystem::path(folder) / fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path.string();
    }
    return {};
}

}  // namespace pack
