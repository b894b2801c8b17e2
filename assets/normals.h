// assets/normals.h -- unit vertex normals: the normalised, area-weighted sum of the faces around a vertex.
#pragma once
#include "assets/model3ds.h"

// Gives every vertex of every object a normal (allocating `normals`). Faces are visited once, in
// order, and each adds its unnormalised normal into each distinct corner vertex, so the result is
// bit-identical to searching all faces for every vertex, in time linear in faces. A face with a
// corner outside 0 .. vertexCount - 1 is skipped whole. A vertex that no face uses, or whose face
// normals cancel, gets a non-finite normal (it is never drawn: drawing goes by faces).
void generateNormals(Model3ds& model);
