// tools/pack/icons.cpp -- the programs' icons: the title's letter, its motion blur, the night sky.
#include "tools/pack/icons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/pack/text_models.h"
#include "tools/writers/bitmap_font.h"
#include "tools/writers/extruded_text.h"
#include "tools/writers/tool_error.h"

namespace pack {
namespace {

constexpr char fontFileName[] = "DejaVuSans-Bold.ttf"; // the titles' font
constexpr unsigned letter = 't';

// The title background's sky: dark blue overhead, violet haze at the horizon, the town's glow.
constexpr float skyTop[3] = {5, 8, 26};
constexpr float skyHorizon[3] = {40, 30, 62};
constexpr float townGlow[3] = {255, 170, 90};
constexpr float starColour[3] = {150, 150, 140};
// Stars as fractions of the side, placed clear of the letter.
constexpr float stars[][2] = {{0.20f, 0.17f}, {0.74f, 0.13f}, {0.86f, 0.36f}, {0.31f, 0.31f}};

// Shares of the side.
constexpr float margin = 1.0f / 16; // around the rounded square
constexpr float cornerRadius = 0.2f;
constexpr float letterEm = 0.86f;      // the font's size: the t's ink is about 0.6 of the side high
constexpr float letterCentreX = 0.57f; // right of the middle, to leave room for the trail
constexpr float extrusion = 0.045f;    // the walls' depth, down and to the right
constexpr float trailLength = 0.3f;    // how far behind the letter the blur reaches

struct Canvas {
    int size;
    std::vector<float> rgb; // size * size * 3, top row first
    explicit Canvas(int side) : size(side), rgb(static_cast<size_t>(side) * side * 3, 0.0f) {}
    // Lays `colour` over pixel (x, y) with opacity `alpha` (0..1); pixels outside are ignored.
    void over(int x, int y, const float colour[3], float alpha) {
        if (x < 0 || y < 0 || x >= size || y >= size || alpha <= 0)
            return;
        float *p = &rgb[(static_cast<size_t>(y) * size + x) * 3];
        for (int c = 0; c < 3; ++c)
            p[c] += (colour[c] - p[c]) * alpha;
    }
};

// The share of the pixel at (x, y) inside the rounded square, from 4 x 4 samples.
float squareCoverage(int size, int x, int y) {
    const float low = margin * size, high = size - margin * size, radius = cornerRadius * size;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
            // Distance outside the square shrunk by the radius: inside when within the radius.
            const float dx = std::max({low + radius - px, 0.0f, px - (high - radius)});
            const float dy = std::max({low + radius - py, 0.0f, py - (high - radius)});
            inside +=
                px >= low && px <= high && py >= low && py <= high && dx * dx + dy * dy <= radius * radius;
        }
    return inside / 16.0f;
}

void paintSky(Canvas &canvas) {
    const int n = canvas.size;
    for (int y = 0; y < n; ++y) {
        const float t = (y + 0.5f) / n; // 0 at the top, 1 at the bottom
        const float haze = std::pow(t, 1.5f);
        const float glow = 0.55f * std::exp(-(1 - t) * 7);
        for (int x = 0; x < n; ++x) {
            float colour[3];
            for (int c = 0; c < 3; ++c)
                colour[c] = skyTop[c] + (skyHorizon[c] - skyTop[c]) * haze;
            canvas.over(x, y, colour, 1.0f);
            canvas.over(x, y, townGlow, glow);
        }
    }
    const float starRadius = std::max(0.6f, n / 96.0f);
    for (const auto &star : stars) {
        const float cx = star[0] * n, cy = star[1] * n;
        for (int y = static_cast<int>(cy - 2); y <= static_cast<int>(cy + 2); ++y)
            for (int x = static_cast<int>(cx - 2); x <= static_cast<int>(cx + 2); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                canvas.over(x, y, starColour, std::clamp(starRadius + 0.5f - d, 0.0f, 1.0f));
            }
    }
}

// The glyph laid with its bitmap's top left corner at (x0, y0), its coverage times `opacity`.
void paintGlyph(Canvas &canvas, const GlyphCoverage &glyph, int x0, int y0, const uint8_t rgb[3],
                float opacity) {
    const float colour[3] = {float(rgb[0]), float(rgb[1]), float(rgb[2])};
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            canvas.over(x0 + x, y0 + y, colour,
                        opacity * glyph.alpha[static_cast<size_t>(y) * glyph.width + x] / 255.0f);
}

} // namespace

RgbaImage programIconPicture(IconBlur blur, int size) {
    const std::string fontFile = findFontFile(fontFileName);
    if (fontFile.empty())
        failTool(std::string("the font ") + fontFileName +
                 " (DejaVu Sans Bold, Debian package fonts-dejavu-core) is not installed");
    GlyphCoverage glyph;
    std::string problem;
    if (!renderGlyphCoverage(fontFile, letter, static_cast<int>(std::lround(letterEm * size)), glyph,
                             problem))
        failTool(problem);

    // The title texts' colours: their faces and their darker walls.
    const TextModelEntry &title = textModelTable[0];
    Canvas canvas(size);
    paintSky(canvas);

    const int depth = std::max(2, static_cast<int>(std::lround(extrusion * size)));
    const int x0 = static_cast<int>(std::lround(letterCentreX * size - glyph.width / 2.0f));
    const int y0 = static_cast<int>(std::lround((size - glyph.height - depth) / 2.0f));
    const int trail = static_cast<int>(std::lround(trailLength * size));

    // The blur behind the letter, farthest first.
    if (blur == IconBlur::Feedback) {
        // Fed back every frame, the copies melt into one smear that fades with distance.
        for (int step = trail; step >= 1; --step)
            paintGlyph(canvas, glyph, x0 - step, y0, title.front,
                       0.35f * std::pow(1.0f - float(step) / (trail + 1), 2.0f));
    } else {
        // Averaged frames: separate echoes of the letter where it was, each fainter than the last.
        constexpr int echoes = 3;
        for (int echo = echoes; echo >= 1; --echo)
            paintGlyph(canvas, glyph, x0 - trail * echo / echoes, y0, title.front,
                       0.6f * std::pow(0.55f, float(echo)));
    }
    // The letter: its walls, then its face.
    for (int step = depth; step >= 1; --step)
        paintGlyph(canvas, glyph, x0 + step, y0 + step, title.side, 1.0f);
    paintGlyph(canvas, glyph, x0, y0, title.front, 1.0f);

    RgbaImage image;
    image.width = image.height = size;
    image.pixels.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const size_t at = static_cast<size_t>(y) * size + x;
            for (int c = 0; c < 3; ++c)
                image.pixels[at * 4 + c] =
                    static_cast<uint8_t>(std::clamp(std::lround(canvas.rgb[at * 3 + c]), 0L, 255L));
            image.pixels[at * 4 + 3] = static_cast<uint8_t>(std::lround(255 * squareCoverage(size, x, y)));
        }
    return image;
}

Files programIcons() {
    Files files;
    for (const ProgramIcon &icon : programIconTable)
        for (const int size : iconSizes) {
            const std::string side = std::to_string(size);
            files.push_back({"icons/hicolor/" + side + "x" + side + "/apps/" + icon.program + ".png",
                             encodePng(programIconPicture(icon.blur, size))});
        }
    return files;
}

} // namespace pack
