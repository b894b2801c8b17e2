// scenery/display_list.cpp -- per-corner arrays: every face's three corners written out in face order.
#include "scenery/display_list.h"

#include <cstring>

namespace {

void buildObjectCorners(MeshObject& object, const Model3ds& model) {
    const int faceCount = object.faceCount > 0 ? object.faceCount : 0;
    const size_t corners = static_cast<size_t>(faceCount) * 3;
    // Value-initialised: colours and texture coordinates that are not filled stay zero.
    object.cornerVertices.reset(new Vec3[corners]());
    object.cornerNormals.reset(new Vec3[corners]());
    object.cornerTexCoords.reset(new Vec2[corners]());
    object.cornerColors.reset(new unsigned char[corners * 3]());
    if (!object.faces)
        return;
    const unsigned char* color = nullptr;
    if (!object.textured && object.materialIndex >= 0 && object.materialIndex < model.materialCount &&
        static_cast<size_t>(object.materialIndex) < model.materials.size())
        color = model.materials[object.materialIndex].color;
    const bool copyTexCoords = object.textured && object.texCoords;
    for (int f = 0; f < faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            const size_t c = static_cast<size_t>(f) * 3 + k;
            const int v = object.faces[f].vertexIndex[k];
            // The reader drops faces outside the vertex list; models built elsewhere get zero corners.
            if (!vertexInRange(object, v))
                continue;
            if (object.normals)
                object.cornerNormals[c] = object.normals[v];
            if (copyTexCoords && v < object.texCoordCount)
                object.cornerTexCoords[c] = object.texCoords[v];
            else if (color)
                std::memcpy(&object.cornerColors[c * 3], color, 3);
            if (object.vertices)
                object.cornerVertices[c] = object.vertices[v];
        }
    }
}

}  // namespace

void buildCornerArrays(Model3ds& model) {
    const int count = existingObjects(model);
    for (int i = 0; i < count; ++i)
        buildObjectCorners(model.objects[i], model);
}
