// gl11/matrices.cpp -- the model-view and projection stacks, and GLU's perspective and look-at.
//
// In single precision, as OpenGL 1.1 implementations keep their matrices; the GLU helpers build
// theirs in double precision and multiply them on, as GLU does.
#include <cmath>

#include "gl11/context.h"

namespace gl11 {

// Keeps the model-view and projection stacks and builds the matrices that change them. Each
// transform call multiplies its matrix onto the right of the top of the stack chosen by the matrix
// mode, so the transform given last reaches the vertex first. Matrices are column-major, with
// (row, column) at column * 4 + row. The code relies on each stack holding at least one matrix,
// which gl11_PopMatrix preserves, and drawing reads the tops.
Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Returns a times b in a matrix of its own, so the result may be assigned to either operand, as
// multiplyCurrent does.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            r[column * 4 + row] = sum;
        }
    return r;
}

// `in` and `out` must not overlap: out[0] is written while in[0] is still needed for the later
// rows.
void transform(const Matrix& m, const float in[4], float out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

namespace {

std::vector<Matrix>& currentStack() {
    Context& c = context();
    return c.state.matrixMode == projectionMode ? c.projection : c.modelView;
}

void multiplyCurrent(const Matrix& m) {
    Matrix& top = currentStack().back();
    top = multiply(top, m);
}

// Narrowed to float just here, after the caller has done its arithmetic in double.
void multiplyCurrent(const double m[16]) {
    Matrix f;
    for (int i = 0; i < 16; ++i)
        f[i] = static_cast<float>(m[i]);
    multiplyCurrent(f);
}

}  // namespace

}  // namespace gl11

using gl11::context;

void gl11_MatrixMode(GLenum mode) {
    if (mode != gl11::modelViewMode && mode != gl11::projectionMode) {
        gl11::setError(GL_INVALID_ENUM);
        return;
    }
    context().state.matrixMode = mode;
}

void gl11_LoadIdentity() { gl11::currentStack().back() = gl11::identity(); }

void gl11_PushMatrix() {
    std::vector<gl11::Matrix>& stack = gl11::currentStack();
    if (static_cast<int>(stack.size()) >= gl11::matrixStackDepth) {
        gl11::setError(GL_STACK_OVERFLOW);
        return;
    }
    // push_back is required to work with an element of the same vector, even when it has to
    // reallocate.
    stack.push_back(stack.back());
}

void gl11_PopMatrix() {
    std::vector<gl11::Matrix>& stack = gl11::currentStack();
    // The last matrix stays, because back() on an empty stack would be undefined.
    if (stack.size() <= 1) {
        gl11::setError(GL_STACK_UNDERFLOW);
        return;
    }
    stack.pop_back();
}

void gl11_Translatef(GLfloat x, GLfloat y, GLfloat z) {
    gl11::Matrix m = gl11::identity();
    m[12] = x, m[13] = y, m[14] = z;
    gl11::multiplyCurrent(m);
}

void gl11_Scalef(GLfloat x, GLfloat y, GLfloat z) {
    gl11::Matrix m = gl11::identity();
    m[0] = x, m[5] = y, m[10] = z;
    gl11::multiplyCurrent(m);
}

void gl11_Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction; returning leaves the matrix alone and avoids dividing by zero.
    if (length == 0)
        return;
    x /= length, y /= length, z /= length;
    const float radians = angle * 3.14159265358979323846f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    // Each line of the initialiser is a column. For 90 degrees about z, c is 0 and s and t are 1,
    // so the first column is (0, 1, 0) and the x axis turns onto y.
    const gl11::Matrix m = {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
                            x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
                            x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
                            0,                 0,                 0,                 1};
    gl11::multiplyCurrent(m);
}

void gl11_MultMatrixd(const GLdouble* m) { gl11::multiplyCurrent(m); }

void gl11_Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearValue,
                GLdouble farValue) {
    // Each of these pairs is a divisor below, so equal values are refused.
    if (left == right || bottom == top || nearValue == farValue) {
        gl11::setError(GL_INVALID_VALUE);
        return;
    }
    // Maps the box to [-1, 1] on each axis: with left 0 and right 640 the scale is 0.003125 and
    // the offset -1, so x = 640 gives 1.
    const double m[16] = {2 / (right - left),
                          0,
                          0,
                          0,
                          0,
                          2 / (top - bottom),
                          0,
                          0,
                          0,
                          0,
                          -2 / (farValue - nearValue),
                          0,
                          -(right + left) / (right - left),
                          -(top + bottom) / (top - bottom),
                          -(farValue + nearValue) / (farValue - nearValue),
                          1};
    gl11::multiplyCurrent(m);
}

void gl11_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * 3.14159265358979323846 / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0)
        return;
    const double cotangent = std::cos(radians) / sine;
    // The -1 makes clip w equal to minus the eye's z. With zNear 1 and zFar 3 the depth terms are
    // -2 and -3, so z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    const double m[16] = {cotangent / aspect, 0, 0, 0, 0, cotangent, 0, 0, 0, 0, -(zFar + zNear) / deltaZ, -1,
                          0, 0, -2 * zNear * zFar / deltaZ, 0};
    gl11::multiplyCurrent(m);
}

void gl11_gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                    GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    double f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    const double up[3] = {upX, upY, upZ};
    auto normalise = [](double v[3]) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length != 0)
            v[0] /= length, v[1] /= length, v[2] /= length;
    };
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    normalise(f);
    double s[3], u[3];
    cross(f, up, s);
    // s has to be made unit length because up may have any length and need not be at right angles
    // to f; u then comes out unit length by itself.
    normalise(s);
    cross(s, f, u);
    // The rows are s, u and -f, so the viewing direction ends up along -z.
    const double m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    gl11::multiplyCurrent(m);
    // Multiplied on after the rotation, so it reaches the vertex first and moves the eye to the
    // origin before the axes turn.
    gl11_Translatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}
