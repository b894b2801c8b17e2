// tools/writers/three_ds_writer.h -- writes a Model as a binary 3DS file our reader understands.
//
// Layout: main 0x4D4D { version 0x0002 = 3, object info 0x3D3D { mesh version 0x3D3E = 3,
// materials 0xAFFF { 0xA000 name, 0xA020 { 0x0011 red green blue }, 0xA200 { 0xA300 file } },
// objects 0x4000 name { 0x4100 { 0x4110 vertices, 0x4140 texture coordinates,
// 0x4120 faces { 0x4130 material group } } } } }. All materials come before the objects, so every
// group can resolve its material. Positions are converted from the show's axes to the file's:
// file (x, y, z) = (x, -z, y).
#pragma once
#include <string>

#include "tools/writers/pack_model.h"

namespace pack {

constexpr size_t maxMeshElements = 65535;  // vertices or faces per mesh: the counts are 16-bit
constexpr size_t maxNameLength = 254;      // the reader's name fields hold 255 bytes with the zero

// Empty when the model can be written; otherwise the first thing that does not fit, naming the
// mesh or material (more than 65535 vertices or faces, texture coordinates neither empty nor one
// per vertex, a face corner beyond the vertices, a name too long or holding a zero byte, a
// material group naming no material, two materials of one name, a non-finite number).
std::string modelProblem(const Model& model);

// The whole file. A model with a problem ends the tool (failTool) with that problem.
std::string encode3ds(const Model& model);

}  // namespace pack
