// tools/pack/icons.h -- the programs' icons for desktop menus (PNG, hicolor theme sizes).
//
// Each icon is the title's look: a letter t in the titles' colours (pale yellow faces, orange walls
// below and to the right) over the title background's night sky with the town's glow at the bottom,
// in a rounded square. Behind the letter trails the program's own motion blur, the one thing in
// which the two programs differ: a smooth smear for teaser (the scene fed back through a texture)
// and separate fading echoes for teaser_accum (a running average of the frames).
#pragma once
#include "tools/pack/pack.h"
#include "tools/writers/png_writer.h"

namespace pack {

enum class IconBlur { Feedback, Accumulation };

struct ProgramIcon {
    const char *program; // the program and the desktop entry's Icon= name
    IconBlur blur;
};
constexpr ProgramIcon programIconTable[] = {{"teaser", IconBlur::Feedback},
                                            {"teaser_accum", IconBlur::Accumulation}};

// 48 x 48 is the size every desktop finds in the hicolor theme; 128 x 128 serves large views; 192 x
// 192 is what a phone asks of a web page to put on its home screen.
constexpr int iconSizes[] = {48, 128, 192};

// One icon, `size` pixels square, transparent outside its rounded square. Ends the tool (failTool)
// when the titles' font (DejaVu Sans Bold) is not installed.
RgbaImage programIconPicture(IconBlur blur, int size);

// Every program's icon at every size, as "icons/hicolor/<size>x<size>/apps/<program>.png".
Files programIcons();

} // namespace pack
