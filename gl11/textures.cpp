// gl11/textures.cpp -- textures as OpenGL 1.1 and GLU make them: component counts as formats, any
// pixel type the show hands in, the frame copied into a texture, and mipmaps built the way
// gluBuild2DMipmaps builds them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "gl11/context.h"

namespace gl11 {

namespace {

// The number of components of an OpenGL 1.1 internal format (a count, or a format name); 0 for
// those the layer does not make, the luminance ones (1 and 2) among them.
int componentsOf(GLint internalFormat) {
    switch (internalFormat) {
    case 3:
    case 4:
        return internalFormat;
    case GL_RGB:
    case GL_RGB8:
        return 3;
    case GL_RGBA:
    case GL_RGBA8:
        return 4;
    default:
        return 0;
    }
}

// Rows of `width` pixels of `components` bytes, each row padded to the unpack alignment.
size_t rowStride(int width, int components, size_t bytesPerComponent) {
    const size_t alignment = static_cast<size_t>(context().unpackAlignment);
    const size_t bytes = static_cast<size_t>(width) * components * bytesPerComponent;
    return (bytes + alignment - 1) / alignment * alignment;
}

// The pixels handed in, as tightly packed bytes of `components` per pixel; unsigned ints keep
// their top byte, as OpenGL turns them into colours.
std::vector<uint8_t> unpack(int width, int height, int components, GLenum type, const void* pixels) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * components, 0);
    if (!pixels)
        return out;
    const size_t size = type == GL_UNSIGNED_INT ? 4 : type == GL_UNSIGNED_SHORT ? 2 : 1;
    const size_t stride = rowStride(width, components, size);
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * components; ++i) {
            const uint8_t* at = bytes + static_cast<size_t>(y) * stride + static_cast<size_t>(i) * size;
            uint8_t value = *at;
            if (type == GL_UNSIGNED_INT)
                value = static_cast<uint8_t>(*reinterpret_cast<const uint32_t*>(at) >> 24);
            else if (type == GL_UNSIGNED_SHORT)
                value = static_cast<uint8_t>(*reinterpret_cast<const uint16_t*>(at) >> 8);
            out[static_cast<size_t>(y) * width * components + i] = value;
        }
    return out;
}

void upload(int level, int components, int width, int height, const std::vector<uint8_t>& pixels) {
    const GLenum format = components == 4 ? GL_RGBA : GL_RGB;
    const GLenum internal = components == 4 ? GL_RGBA8 : GL_RGB8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, context().unpackAlignment);
}

// The power of two GLU rounds a side to: the one below, or the one above once the side is at least
// one and a half times the one below (6 gives 8, 5 gives 4).
int nearestPowerOfTwo(int value) {
    int power = 1;
    while (power * 2 <= value)
        power *= 2;
    return power > 1 && value - power >= power / 2 ? power * 2 : power;
}

// A picture scaled to another size: each output pixel the area-weighted mean of the input pixels
// its footprint covers (a box filter), rounded to the nearest byte.
std::vector<uint8_t> scale(const std::vector<uint8_t>& in, int inWidth, int inHeight, int components, int outWidth,
                           int outHeight) {
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * components);
    const double sx = static_cast<double>(inWidth) / outWidth, sy = static_cast<double>(inHeight) / outHeight;
    for (int oy = 0; oy < outHeight; ++oy) {
        // The footprint is one input pixel wide at least, so enlarging interpolates between neighbours.
        const double cy = sy * (oy + 0.5), hy = std::max(sy, 1.0) / 2;
        for (int ox = 0; ox < outWidth; ++ox) {
            const double cx = sx * (ox + 0.5), hx = std::max(sx, 1.0) / 2;
            double totals[4] = {0, 0, 0, 0}, area = 0;
            for (int iy = static_cast<int>(std::floor(cy - hy)); iy < cy + hy; ++iy) {
                const double wy = std::min<double>(iy + 1, cy + hy) - std::max<double>(iy, cy - hy);
                const int row = std::clamp(iy, 0, inHeight - 1);
                for (int ix = static_cast<int>(std::floor(cx - hx)); ix < cx + hx; ++ix) {
                    const double w = wy * (std::min<double>(ix + 1, cx + hx) - std::max<double>(ix, cx - hx));
                    const int column = std::clamp(ix, 0, inWidth - 1);
                    const uint8_t* p = &in[(static_cast<size_t>(row) * inWidth + column) * components];
                    for (int k = 0; k < components; ++k)
                        totals[k] += p[k] * w;
                    area += w;
                }
            }
            uint8_t* q = &out[(static_cast<size_t>(oy) * outWidth + ox) * components];
            for (int k = 0; k < components; ++k)
                q[k] = static_cast<uint8_t>(std::min(255.0, totals[k] / area + 0.5));
        }
    }
    return out;
}

// The next mipmap level: each pixel the rounded mean of the two or four it halves.
std::vector<uint8_t> halve(const std::vector<uint8_t>& in, int width, int height, int components, int& outWidth,
                           int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * components);
    const int stepX = width > 1 ? 2 : 1, stepY = height > 1 ? 2 : 1;
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
            for (int k = 0; k < components; ++k) {
                int sum = 0, count = 0;
                for (int dy = 0; dy < stepY; ++dy)
                    for (int dx = 0; dx < stepX; ++dx) {
                        sum += in[(static_cast<size_t>(y * stepY + dy) * width + x * stepX + dx) * components + k];
                        ++count;
                    }
                out[(static_cast<size_t>(y) * outWidth + x) * components + k] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
    return out;
}

}  // namespace

}  // namespace gl11

using gl11::context;

void gl11_GenTextures(GLsizei n, GLuint* textures) { gl11::newTextures(n, textures); }
void gl11_DeleteTextures(GLsizei n, const GLuint* textures) { gl11::deleteTextures(n, textures); }

void gl11_BindTexture(GLenum, GLuint texture) {
    gl11::Context& c = context();
    if (c.compiling) {
        gl11::ListCommand command{gl11::ListCommand::BindTexture};
        command.value = texture;
        c.lists[c.compiling]->commands.push_back(command);
        if (c.compileModeNow == gl11::compileMode)
            return;
    }
    c.state.boundTexture = texture;
}

void gl11_TexParameteri(GLenum target, GLenum name, GLint value) {
    const GLuint texture = context().state.boundTexture;
    glBindTexture(GL_TEXTURE_2D, gl11::deviceTexture(texture));
    glTexParameteri(target, name, value);
    gl11::keepTextureParameter(texture, name, value);
}

void gl11_TexImage2D(GLenum, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                     GLenum format, GLenum type, const GLvoid* pixels) {
    const int components = gl11::componentsOf(internalFormat);
    const int given = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
    if (!components || !given || border != 0 || width < 0 || height < 0) {
        gl11::setError(GL_INVALID_VALUE);
        return;
    }
    std::vector<uint8_t> data = gl11::unpack(width, height, given, type, pixels);
    if (given != components) {
        // RGB to RGBA takes an opaque alpha; RGBA to RGB drops it.
        std::vector<uint8_t> converted(static_cast<size_t>(width) * height * components, 255);
        for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p)
            for (int k = 0; k < std::min(components, given); ++k)
                converted[p * components + k] = data[p * given + k];
        data.swap(converted);
    }
    const GLuint texture = context().state.boundTexture;
    glBindTexture(GL_TEXTURE_2D, gl11::deviceTexture(texture));
    gl11::upload(level, components, width, height, data);
    gl11::keepTextureLevel(texture, level, components, width, height, pixels ? std::move(data) : std::vector<uint8_t>());
}

void gl11_CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                         GLsizei height, GLint border) {
    gl11::Context& c = context();
    glBindFramebuffer(GL_FRAMEBUFFER, c.windowFramebuffer);
    glBindTexture(GL_TEXTURE_2D, gl11::deviceTexture(c.state.boundTexture));
    const int components = gl11::componentsOf(static_cast<GLint>(internalFormat)) == 4 ? 4 : 3;
    // A copied level has the window's four channels on the device whatever it asked for (drawing
    // with a three-channel one takes its alpha as 1), so that a copy into it is a plain copy:
    // into fewer channels the browsers convert each pixel, on the processor. A level that stays
    // as it is takes the pixels in place: defining it anew gives it new storage each time.
    if (border == 0 && gl11::copiedLevelIs(c.state.boundTexture, level, components, width, height))
        glCopyTexSubImage2D(target, level, 0, 0, x, y, width, height);
    else
        glCopyTexImage2D(target, level, GL_RGBA, x, y, width, height, border);
    gl11::keepCopiedLevel(c.state.boundTexture, level, components, width, height);
}

GLint gl11_gluBuild2DMipmaps(GLenum, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const void* data) {
    const int components = gl11::componentsOf(internalFormat);
    const int given = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
    if (!components || given != components || width < 1 || height < 1 || !data)
        return GL_INVALID_VALUE;
    std::vector<uint8_t> level = gl11::unpack(width, height, components, type, data);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    int w = std::min(gl11::nearestPowerOfTwo(width), maxSize), h = std::min(gl11::nearestPowerOfTwo(height), maxSize);
    if (w != width || h != height)
        level = gl11::scale(level, width, height, components, w, h);
    const GLuint texture = context().state.boundTexture;
    glBindTexture(GL_TEXTURE_2D, gl11::deviceTexture(texture));
    for (int index = 0;; ++index) {
        gl11::upload(index, components, w, h, level);
        gl11::keepTextureLevel(texture, index, components, w, h, level);
        if (w == 1 && h == 1)
            break;
        int nw = 0, nh = 0;
        level = gl11::halve(level, w, h, components, nw, nh);
        w = nw, h = nh;
    }
    return 0;
}
