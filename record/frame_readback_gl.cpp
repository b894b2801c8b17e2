// record/frame_readback_gl.cpp -- glReadPixels of the finished frame.
#include "record/frame_readback.h"

#include <GL/gl.h>

#include <cstddef>

namespace record {

// Reads the finished frame into a buffer resized to fit.
void readBackFrame(int width, int height, bool front, std::vector<uint8_t> &rgba) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    // Rows are packed without padding, so callers can find a row at y * width * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace record
