// tools/pack/textures.cpp -- the procedural pictures of the pack.
#include "tools/pack/textures.h"

#include <algorithm>
#include <cmath>

namespace pack::scene {

namespace {

constexpr double pi = 3.14159265358979323846;

// Alternates xor-shifts with multiplications by odd constants, so flipping one low bit of the
// input spreads over the whole word. Every step can be undone, so two different inputs give two
// different results; an input of 0 stays 0.
uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// y and the seed are mixed before x joins in, which keeps x and y from being interchangeable. The
// casts let negative coordinates wrap modulo 2^32, which is well defined for unsigned values.
uint32_t hash2(int x, int y, uint32_t seed) {
    return mix(static_cast<uint32_t>(x) * 0x9e3779b1U ^ mix(static_cast<uint32_t>(y) + seed * 0x85ebca6bU));
}

// 0..1 from a lattice point.
double latticeValue(int x, int y, uint32_t seed) { return (hash2(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF); }

// The remainder of a negative number is negative or zero in C++, hence the second step: for v = -1
// and period 8 the first remainder is -1, adding 8 gives 7. The period must be positive.
int wrap(int v, int period) { return ((v % period) + period) % period; }

// Clamping t here lets the pictures pass raw noise expressions that run below 0 or above 1; such
// values simply give a or b unmixed. The channel differences are computed as int, so b may be
// darker than a.
Rgb lerp(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<uint8_t>(std::lround(a.r + (b.r - a.r) * t)),
            static_cast<uint8_t>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<uint8_t>(std::lround(a.b + (b.b - a.b) * t))};
}

// Factors above 1 are allowed, so the result is held at 255 before the cast; otherwise a bright
// channel would wrap round to a dark one.
Rgb scaled(Rgb c, double f) {
    auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * f), 0L, 255L)); };
    return {s(c.r), s(c.g), s(c.b)};
}

// Noise of a picture that tiles: `cells` lattice cells across its width and height.
double tileNoise(int x, int y, int size, int cells, int octaves, uint32_t seed) {
    // x runs from 0 to `cells` across the picture, and `cells` is also the period, so column
    // `size` would equal column 0 and the edges meet. With size 256 and 64 cells, one lattice cell
    // is 4 pixels wide.
    return fractalNoise(static_cast<double>(x) * cells / size, static_cast<double>(y) * cells / size, cells,
                        octaves, seed);
}

}  // namespace

// The pixels are packed as r, g, b with no padding at the row ends, the layout that setPixel
// indexes and encodeBmp expects.
Image blankImage(int width, int height, Rgb colour) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = colour.r;
        image.pixels[i + 1] = colour.g;
        image.pixels[i + 2] = colour.b;
    }
    return image;
}

void setPixel(Image& image, int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

// Blends the hashed values of the four lattice corners around the point, first along x on both
// rows, then along y. floor, unlike a plain cast, keeps fx and fy in 0..1 for negative coordinates
// too.
double valueNoise(double x, double y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // These weights have zero slope at 0 and 1, so neighbouring cells join without a crease. A
    // fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Wrapping the corner, not the coordinate, is what makes the noise repeat: with period 4, the
    // cell at x0 = 3 takes its right corner from column 0.
    auto at = [&](int i, int j) { return latticeValue(wrap(i, period), wrap(j, period), seed); };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Needs at least one octave, since the sum is divided by the total weight. Three octaves weigh 1 +
// 0.5 + 0.25 = 1.75, and dividing by that brings the result back into 0..1.
double fractalNoise(double x, double y, int period, int octaves, uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // The seed shifts with the octave so that the finer layers do not reuse the lattice values
        // of the coarser ones.
        sum += valueNoise(x, y, period, seed + 101 * o) * weight;
        total += weight;
        // The period has to double together with the coordinates; that way the finer octaves still
        // repeat over the same stretch of the picture as the first.
        x *= 2, y *= 2, period *= 2, weight *= 0.5;
    }
    return sum / total;
}

Image paletteImage(const Palette& colours) {
    Image image = blankImage(64, 64, {0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            setPixel(image, x, y, colours[(y / 16) * 4 + x / 16]);
    return image;
}

// Must stay in step with the layout in paletteImage. Index 5 gives (0.375, 0.375), which is pixel
// 24 in both directions, the middle of the swatch covering 16..31. The index is expected in 0..15.
Swatch swatch(int index) {
    return {static_cast<float>((index % 4 + 0.5) / 4), static_cast<float>((index / 4 + 0.5) / 4)};
}

Image grassTexture() {
    constexpr int size = 256;
    Image image = blankImage(size, size, {0, 0, 0});
    const Rgb dark{34, 62, 28}, light{70, 100, 44}, dry{96, 98, 56};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double broad = tileNoise(x, y, size, 4, 3, 11);
            const double fine = tileNoise(x, y, size, 64, 2, 12);
            // The blend can run from -0.15 to 1.15, and lerp cuts off the ends, so some spots are
            // purely dark or purely light.
            Rgb c = lerp(dark, light, broad * 0.8 + fine * 0.5 - 0.15);
            // Dry patches start where this noise passes 0.62 and strengthen from there: 0.82 gives
            // an even mix.
            c = lerp(c, dry, std::max(0.0, tileNoise(x, y, size, 8, 2, 13) - 0.62) * 2.5);
            setPixel(image, x, y, c);
        }
    return image;
}

Image hillTexture() {
    constexpr int size = 256;
    Image image = blankImage(size, size, {0, 0, 0});
    const Rgb grass{46, 72, 36}, moss{66, 84, 44}, rock{84, 80, 72};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double n = tileNoise(x, y, size, 8, 4, 21);
            Rgb c = lerp(grass, moss, tileNoise(x, y, size, 32, 2, 22));
            // Rock begins at n = 0.55 and covers the ground fully from n = 0.8; below 0.55 the
            // negative blend is clamped and leaves the grass and moss as they are.
            c = lerp(c, rock, (n - 0.55) * 4);
            setPixel(image, x, y, scaled(c, 0.85 + 0.3 * tileNoise(x, y, size, 64, 1, 23)));
        }
    return image;
}

Image roadTexture(Marking marking) {
    // u across the road (0..1), v along it: one texture length is 16 world units.
    constexpr int width = 128, height = 128;
    Image image = blankImage(width, height, {0, 0, 0});
    const Rgb asphalt{72, 72, 76}, white{226, 226, 218}, yellow{230, 190, 60};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double grain = tileNoise(x, y, width, 32, 3, 31);
            Rgb c = scaled(asphalt, 0.82 + 0.36 * grain);
            // Taken at the pixel's centre, so the markings come out symmetric: the edge lines
            // cover columns 5..9 and 118..122.
            const double u = (x + 0.5) / width;
            // A dash fills 36 rows of every 64. The height of 128 holds exactly two such cycles,
            // so the rhythm carries on across the repeat; in world units that is a 4.5 unit dash
            // every 8.
            const bool dash = (y % 64) < 36;
            // Blending at 0.85 instead of painting outright lets some of the asphalt's grain show
            // through the line.
            if (marking != Marking::Plain && (std::fabs(u - 0.06) < 0.018 || std::fabs(u - 0.94) < 0.018))
                c = lerp(c, white, 0.85);
            if (marking == Marking::TwoLanes && dash && std::fabs(u - 0.5) < 0.016)
                c = lerp(c, white, 0.9);
            if (marking == Marking::OneLane && dash && std::fabs(u - 0.5) < 0.014)
                c = lerp(c, yellow, 0.85);
            setPixel(image, x, y, c);
        }
    return image;
}

Image pavingTexture() {
    constexpr int size = 128;
    Image image = blankImage(size, size, {0, 0, 0});
    const Rgb stone{128, 120, 106}, joint{78, 72, 66};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int slab = 32;  // four slabs across the picture
            // The joint lies on the low two pixels of a slab's left and bottom sides only. Where
            // the picture repeats, the last slab therefore meets a single joint, not a double one.
            const bool isJoint = x % slab < 2 || y % slab < 2;
            const int sx = x / slab, sy = y / slab;
            // One lattice value per slab gives each stone its own shade, and the fine noise adds
            // at most 0.05 either way, so the tone stays within 0.83..1.09.
            const double tone =
                0.88 + 0.16 * latticeValue(sx, sy, 41) + 0.1 * (tileNoise(x, y, size, 32, 2, 42) - 0.5);
            setPixel(image, x, y, isJoint ? joint : scaled(stone, tone));
        }
    return image;
}

Image facadeTexture(Facade facade) {
    // Four bays across and four storeys up; each window lit or dark by its own hash.
    constexpr int size = 256;
    constexpr int bay = size / 4;
    Rgb wall{150, 92, 70}, frame{220, 214, 200}, glassDark{40, 52, 66}, glassLit{250, 214, 128};
    double windowWidth = 0.5, windowHeight = 0.55;
    uint32_t seed = 51;
    // BrickA keeps the defaults above, and the other cases change what differs. Depot and Garage
    // leave the window sizes alone because the loop finishes their pixels before it reaches the
    // windows. The separate seeds give the facades different grain.
    switch (facade) {
    case Facade::BrickA:
        break;
    case Facade::BrickB:
        wall = {206, 186, 150}, frame = {120, 96, 70}, seed = 52, windowWidth = 0.42, windowHeight = 0.5;
        break;
    case Facade::Glass:
        wall = {96, 112, 128}, frame = {170, 180, 190}, glassDark = {46, 70, 96}, seed = 53,
        windowWidth = 0.86, windowHeight = 0.72;
        break;
    case Facade::Depot:
        wall = {128, 138, 126}, frame = {200, 170, 60}, seed = 54;
        break;
    case Facade::Garage:
        wall = {176, 170, 160}, frame = {70, 110, 150}, seed = 55;
        break;
    }
    Image image = blankImage(size, size, wall);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double grain = tileNoise(x, y, size, 64, 2, seed);
            Rgb c = scaled(wall, 0.88 + 0.24 * grain);
            const double bu = (x % bay + 0.5) / bay - 0.5;  // -0.5..0.5 within the bay
            const double bv = (y % bay + 0.5) / bay - 0.5;
            if (facade == Facade::Depot || facade == Facade::Garage) {
                // Corrugated sheet: ribs every eighth of a bay; a painted band at door height.
                if ((x % (bay / 8)) < 2)
                    c = scaled(c, 0.78);
                // Matches rows 245..255, the top eleven of the picture, as rows count from the
                // bottom.
                if (facade == Facade::Depot && y % size > size - 12)
                    c = scaled(frame, 0.95);
                // True for four rows in every 64, rows 36..39 of a storey, so the stripe appears
                // once per storey.
                if (facade == Facade::Garage && (y / 4) % 16 == 9)
                    c = frame;
                setPixel(image, x, y, c);
                continue;
            }
            if (facade != Facade::Glass && (y % bay) < 3)
                c = scaled(c, 0.8);  // a ledge between storeys
            // The frame reaches 0.04 of a bay, about 2.5 pixels, past the glass on every side. It
            // is painted first and the glass then covers its middle, so the order of the two steps
            // matters.
            const bool inFrame =
                std::fabs(bu) < windowWidth / 2 + 0.04 && std::fabs(bv) < windowHeight / 2 + 0.04;
            const bool inGlass = std::fabs(bu) < windowWidth / 2 && std::fabs(bv) < windowHeight / 2;
            if (inFrame)
                c = frame;
            if (inGlass) {
                // Hashing the bay and storey numbers instead of the pixel gives the whole window
                // one answer; about two in five are lit.
                const bool lit = (hash2(x / bay, y / bay, seed) % 5) < 2;
                // bv + 0.5 grows upwards, so both kinds of glass get lighter towards the top of
                // the window.
                c = lit ? lerp(glassLit, Rgb{255, 240, 190}, bv + 0.5)
                        : lerp(glassDark, Rgb{90, 110, 130}, bv + 0.5);
            }
            setPixel(image, x, y, c);
        }
    return image;
}

Image roofTexture() {
    constexpr int size = 128;
    Image image = blankImage(size, size, {0, 0, 0});
    const Rgb gravel{104, 100, 96};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            setPixel(image, x, y, scaled(gravel, 0.75 + 0.5 * tileNoise(x, y, size, 64, 2, 61)));
    return image;
}

Image doorTexture() {
    constexpr int size = 64;
    Image image = blankImage(size, size, {18, 18, 22});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Left, right and top only: y = 0 is the bottom row, and the doorway stays open at the
            // ground.
            const bool border = x < 6 || x >= size - 6 || y >= size - 6;
            if (border) {
                const bool stripe = ((x + y) / 6) % 2 == 0;
                setPixel(image, x, y, stripe ? Rgb{236, 186, 30} : Rgb{30, 30, 30});
            } else {
                // A faint glow from the far end of the hall.
                const double glow = std::max(0.0, 1 - std::hypot((x - 32) / 26.0, (y - 12) / 30.0));
                // The glow is 1 at (32, 12) and falls evenly to 0 on an ellipse 26 pixels wide and
                // 30 high from its centre to its edge; at (32, 27) it is 0.5.
                setPixel(image, x, y, lerp({14, 14, 18}, {62, 56, 44}, glow));
            }
        }
    return image;
}

Image skyTexture() {
    // Dusk: a warm glow low in the west fading to deep blue overhead, with soft clouds.
    constexpr int width = 256, height = 128;
    Image image = blankImage(width, height, {0, 0, 0});
    const Rgb horizon{186, 116, 76}, low{146, 92, 104}, middle{70, 70, 124}, zenith{14, 20, 58};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double v = (y + 0.5) / height;
            const double azimuth = 2 * pi * (x + 0.5) / width;
            // Warmer towards -x (u = 0.5), where the sun has gone down.
            const double west = 0.5 - 0.5 * std::cos(azimuth);
            // Each band ends in the colour the next one starts with, so no edge shows at v = 0.12
            // or 0.4. At v = 0.26 the sky is halfway between low and middle.
            Rgb c = v < 0.12 ? lerp(horizon, low, v / 0.12)
                             : (v < 0.4 ? lerp(low, middle, (v - 0.12) / 0.28)
                                        : lerp(middle, zenith, (v - 0.4) / 0.6));
            // Darkens the side away from the glow, most strongly at the horizon, where the blend
            // nears 0.8 and leaves about 0.76 of the brightness.
            c = lerp(c, scaled(c, 0.7), (1 - west) * (1 - v) * 0.8);
            // The width serves as the size for both directions, which keeps the noise cells
            // square. The clouds close up round the horizon, while the height spans only half a
            // period.
            const double cloud = tileNoise(x, y, width, 8, 4, 71);
            // Clouds start at noise 0.52 and are full from about 0.85. The second factor thins
            // them with height: whole up to v = 0.14, gone above v = 0.86.
            const double cover =
                std::clamp((cloud - 0.52) * 3.0, 0.0, 1.0) * std::clamp(1.2 - v * 1.4, 0.0, 1.0);
            c = lerp(c, lerp(Rgb{70, 60, 92}, Rgb{240, 170, 140}, west * (1 - v)), cover * 0.7);
            // A few stars high up.
            if (v > 0.55 && hash2(x, y, 72) % 997 < 3)
                c = lerp(c, Rgb{255, 255, 240}, 0.8);
            setPixel(image, x, y, c);
        }
    return image;
}

}  // namespace pack::scene
