// screens/background.h -- the full-window picture behind the title and end screens.
#pragma once
#include <cstdint>

// Both screens keep their picture in this slot of their texture table.
constexpr int backgroundPictureSlot = 1;

// GL, main thread. Draws `texture` on the quad at depth -100 that fills the window under the
// screens' 90-degree view, on the caller's modelview matrix (the identity view), unlit and white.
// Saves nothing; leaves lighting and texturing off, `texture` bound and the colour white.
void drawBackgroundPicture(uint32_t texture);
