// scenery/display_list.h -- the per-corner arrays and the two ways of compiling them into lists.
#pragma once
#include <cstdint>

#include "assets/model3ds.h"
#include "assets/texture.h"

// Expands every object's indexed triangles into per-corner arrays; no OpenGL.
// Corner colours and texture coordinates that are not filled are zero.
void buildCornerArrays(Model3ds& model);

// GL (display_list_gl.cpp). `textures` null: bind no texture (text models).
void emitObject(const MeshObject& object, const Model3ds& model, const TextureTable* textures);
// Shared-array form (terrain): untextured objects draw white.
uint32_t compileSharedArrayList(const Model3ds& model, const TextureTable& textures);
// Per-object form over the objects whose index `include` accepts (all when null).
uint32_t compilePerObjectList(const Model3ds& model, const TextureTable* textures, bool (*include)(int index));
