// assets/overlay_font.h -- reads the overlay's bitmap font (fonts/overlay18.bmp and its glyph table
// fonts/overlay18.txt, which tools/make_overlay_font writes) for the builds that draw through gl11.
//
// gl11 reads no files: its drivers (the page, the GLES frames driver) read the font here and hand
// it in with gl11::setBitmapFont. No OpenGL; any thread.
#pragma once
#include <string>

#include "gl11/gl11.h"

// The atlas picture at `atlasBmp` and the glyph table at `table` as a font for gl11; false with
// `error` (naming the file and what is wrong with it) when a file is missing or damaged, or the
// table does not fit the picture.
bool readOverlayFont(const std::string& atlasBmp, const std::string& table, gl11::BitmapFont& font,
                     std::string& error);
