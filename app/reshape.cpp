// app/reshape.cpp -- the projection's aspect for a window size, without OpenGL.
#include "app/reshape.h"

double projectionAspect(int width, int height) {
    if (height <= 0)
        return 1.0;
    // The integer quotient, converted afterwards: 1.0 for 800 x 600 and most screens, not 4/3.
    const int quotient = width / height;
    // A window taller than wide gives 0, a projection squeezed to nothing. It keeps the square view
    // instead, as 800 x 600 does: the title picture and the overlay texts are laid out for the
    // square that aspect 1 shows, and a narrower view would cut them off at the sides.
    return quotient < 1 ? 1.0 : static_cast<double>(quotient);
}
