// tests/gl11/scenes.h -- small scenes written against OpenGL 1.1, each drawn twice: by the desktop
// OpenGL of the native programs and by gl11 over OpenGL ES 3.
//
// tests/gl11/scenes_gl.cpp is compiled twice from the same text: against the system's GL headers
// into namespace desktop_scenes, and against gl11/include into namespace gles_scenes (the build
// names the namespace). The test (scenes_test.cpp) draws a scene with each, reads both pictures
// back and compares them. Current context, main thread.
#pragma once
#include <cstdint>
#include <vector>

namespace scenes {

// Every scene's window, in pixels.
constexpr int width = 128;
constexpr int height = 96;

enum class Id {
    LitPositional,           // a positional light on a scaled, coloured mesh (colour material, GL_NORMALIZE)
    LitDirectionalList,      // a directional light on the default material, from a display list of arrays
    MipmapLevels,            // gluBuild2DMipmaps' levels (power-of-two sides), each pixel one texel
    MipmappedTexture,        // a mipmapped texture on a plane that recedes, with the show's filters
    ShadowVolumes,           // two overlapping volumes counted in the stencil, then the darkening
    AccumLoad,               // each accumulation operation, read back through GL_RETURN
    AccumReturn,
    AccumAccumulate,
    AccumMult,
    AccumAdd,
    AccumBlur,               // the blur's three operations, frame after frame
    AccumMultInBoxes,        // multiplications in scissor boxes, followed in the same box and in another
    GlyphQuads,              // bitmap text at raster positions in pixels and through a perspective
    CopiedTexture,           // the window copied twice into a three-component texture, drawn by its alpha
};

}  // namespace scenes

namespace desktop_scenes {
// Draws the scene into the window's colour buffer (the accumulation scenes need a window with an
// accumulation buffer; GlyphQuads, GLUT's 18-pixel Helvetica or what gl11 was handed for it).
void draw(scenes::Id scene);
// The window's picture, RGBA, bottom row first.
std::vector<uint8_t> readPicture();
}  // namespace desktop_scenes

namespace gles_scenes {
void draw(scenes::Id scene);
std::vector<uint8_t> readPicture();
}  // namespace gles_scenes
