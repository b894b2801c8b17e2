// tools/pack/textures.h -- the procedural pictures of the pack: textures, palettes, the sky.
//
// Everything is computed from integer hashes with fixed seeds: the same build makes the same
// pixels. Tiling textures wrap seamlessly (their noise repeats with the picture's size).
#pragma once
#include <array>
#include <cstdint>

#include "tools/pack/scene_layout.h"
#include "tools/pack/scene_mesh.h"
#include "tools/writers/bmp_writer.h"

namespace pack::scene {

struct Rgb {
    uint8_t r, g, b;
};

// A picture filled with one colour.
Image blankImage(int width, int height, Rgb colour);
void setPixel(Image& image, int x, int y, Rgb colour);  // y from the bottom row; outside: ignored

// Smooth value noise in 0..1 that repeats every `period` units in x and y, and a sum of octaves
// of it (each octave half the size and half the weight of the one before).
double valueNoise(double x, double y, int period, uint32_t seed);
double fractalNoise(double x, double y, int period, int octaves, uint32_t seed);

// Palettes: 16 colour swatches of 16 x 16 pixels in a 64 x 64 picture, four to a row. A face
// whose three corners sit in the middle of one swatch shows exactly its colour (the texture's
// coordinates do not change across the face, so the sharpest picture level is always used).
constexpr int paletteSwatches = 16;
using Palette = std::array<Rgb, paletteSwatches>;
Image paletteImage(const Palette& colours);
Swatch swatch(int index);

Image grassTexture();                // grass.bmp: tiles every 24 world units
Image roadTexture(Marking marking);  // road markings along v, the road's width across u
Image pavingTexture();               // paving.bmp: square slabs, tiles every 8 units
Image facadeTexture(Facade facade);  // one bay (u) by one storey (v) of a wall, repeated
Image roofTexture();                 // roof.bmp
Image doorTexture();                 // door.bmp: a dark doorway with a striped frame
Image hillTexture();                 // hills.bmp: rougher grass and rock for the slopes
Image skyTexture();                  // sky.bmp: u round the horizon, v from the horizon (0) up (1)

}  // namespace pack::scene
