// assets/texture.h -- BMP pictures under models/ turned into mipmapped textures.
//
// Main thread only (OpenGL). The table slots start at 0, the "no texture" name.
#pragma once
#include <cstdint>

#include "assets/model3ds.h"

constexpr int textureTableSize = 100;
using TextureTable = uint32_t[textureTableSize];

// Reads models/<file> into a new texture in table[slot]. A picture that cannot be read is
// reported and ends the process with a non-zero status.
void loadTexture(TextureTable& table, const char* file, int slot);
// For every material with a texture file, loadTexture into its own slot; then every
// material's textureId = its index. Materials beyond the table are reported, not loaded.
void loadTextures(Model3ds& model, TextureTable& table);
