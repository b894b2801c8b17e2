// assets/texture.h -- BMP pictures under models/ turned into mipmapped textures.
//
// Main thread only (OpenGL). The table slots start at 0, the "no texture" name.
#pragma once
#include <cstdint>
#include <string>

#include "assets/model3ds.h"

constexpr int textureTableSize = 100;
using TextureTable = uint32_t[textureTableSize];

// `path` when that file exists; otherwise the one file in the same folder whose name matches the
// last part of `path` without regard to case (CWALL02.JPG for CWALL02.jpg); empty when there is
// none or more than one; `matchCount`, when given, gets the number of files that matched (1 when
// `path` itself exists). No OpenGL (texture.cpp).
std::string findFileIgnoringCase(const std::string& path, int* matchCount = nullptr);

// Reads models/<file> (or its match ignoring case) into a new texture in table[slot]. A picture
// that cannot be read is reported in two lines, the reason ("Error in loadTexture: models/<file>:
// <reason>") and then "Error in loadTexture: Unable to read the picture: models/<file>!", and
// ends the process with a non-zero status.
// A slot outside the table is reported and nothing is loaded.
void loadTexture(TextureTable& table, const char* file, int slot);
// For every material with a texture file, loadTexture into its own slot; then every
// material's textureId = its index. Materials beyond the table are reported, not loaded.
void loadTextures(Model3ds& model, TextureTable& table);
