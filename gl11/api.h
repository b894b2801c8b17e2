// gl11/api.h -- the OpenGL 1.1 calls the show makes, as this layer implements them over OpenGL ES 3.
//
// The show's drawing code is written against OpenGL 1.1 (fixed function, immediate mode, display
// lists, the accumulation buffer) and GLU/GLUT. Where only OpenGL ES 3 exists (WebGL 2 in a
// browser, an ES context on Mesa for the tests), the build puts gl11/include first on the include
// path: its GL/gl.h, GL/glu.h and GL/freeglut.h map each call the show makes to the gl11_ function
// of the same name declared here. Only the subset the show uses is provided; the values of the
// constants are OpenGL's own. Main thread, with the layer's context current (gl11/gl11.h).
//
// ---- Ignored or approximated (everything else below is OpenGL 1.1's behaviour) ----
// Ignored:
//   - glShadeModel: colours are always interpolated (GL_SMOOTH); GL_FLAT is not drawn.
//   - glReadBuffer: the layer keeps one colour buffer, which stands for both front and back.
//   - glFlush: nothing to do; glFinish waits for the drawing.
//   - glPushClientAttrib's mask: the vertex arrays are always saved and restored, the pixel
//     store modes (pack and unpack alignment) never.
//   - glPushAttrib's mask beyond the state listed in gl11/context.h (ServerState): fog, lines,
//     points, polygon modes, the shade model and the clear depth are not kept at all.
//   - glutBitmapCharacter's font: every handle draws the one font the driver handed in
//     (gl11::setBitmapFont); nothing is drawn before one is.
//   - glLightfv(GL_SPECULAR): kept, not used: the show's material has no specular colour.
// Approximated:
//   - Lighting: GL_LIGHT0 only, per vertex, one-sided, without attenuation or spot; the material
//     is the current colour (GL_COLOR_MATERIAL, ambient and diffuse, as the show always lights)
//     or else OpenGL's default one, where OpenGL keeps the colour it last took from the current one.
//   - GL_QUADS: each quad as the triangles (0, 1, 2) and (0, 2, 3). Mesa splits a draw it need not
//     clip the same way and one it must clip along the other diagonal; OpenGL leaves the split
//     open, and colours that do not vary linearly over a quad differ with it.
//   - Textures: GL_TEXTURE_2D on one unit, always GL_MODULATE; internal formats of 3 or 4
//     components (1 and 2, luminance, give GL_INVALID_VALUE).
//   - gluBuild2DMipmaps: the levels are GLU's exactly for sides that are powers of two; other
//     sides are scaled with a box filter of the layer's own, which differs from GLU's (by up to
//     25 of 255 in a texel, measured on a 48 x 40 picture).
//   - Display lists record glEnable/glDisable, colours, glBindTexture and glDrawArrays (with the
//     arrays' contents of the moment); any other call made while compiling is carried out at once.
//   - The raster position takes the current colour unlit and has no texture coordinates.
//   - The accumulation buffer holds 32-bit floats (Mesa's: 16-bit signed normalised values,
//     truncated at each operation, which cannot leave [-1, 1]); it works in linear light, as
//     Mesa's does on its sRGB-capable windows, encoding to sRGB by a polynomial within 0.0006 of
//     an 8-bit step of the formula (gl11/accum.cpp).
//   - glReadPixels: GL_RGB and GL_RGBA as GL_UNSIGNED_BYTE only (GL_STENCIL_INDEX gives
//     GL_INVALID_OPERATION); glGet*: the two matrices and the viewport only.
//   - The depth buffer clears to 1 and the stencil write mask is 0xFF (no glClearDepth, no
//     glStencilMask).
//   - glutSwapBuffers copies the picture out and keeps it, where OpenGL leaves the back buffer
//     undefined.
#pragma once
#include <cstdint>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

// State.
void gl11_Enable(GLenum cap);
void gl11_Disable(GLenum cap);
GLboolean gl11_IsEnabled(GLenum cap);
void gl11_EnableClientState(GLenum array);
void gl11_DisableClientState(GLenum array);
void gl11_PushAttrib(GLbitfield mask);
void gl11_PopAttrib();
void gl11_PushClientAttrib(GLbitfield mask);
void gl11_PopClientAttrib();
GLenum gl11_GetError();
void gl11_GetFloatv(GLenum name, GLfloat* values);
void gl11_GetDoublev(GLenum name, GLdouble* values);
void gl11_GetIntegerv(GLenum name, GLint* values);
void gl11_ShadeModel(GLenum mode);
void gl11_Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
void gl11_Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
void gl11_DepthFunc(GLenum func);
void gl11_DepthMask(GLboolean flag);
void gl11_DepthRange(GLclampd nearValue, GLclampd farValue);
void gl11_StencilFunc(GLenum func, GLint ref, GLuint mask);
void gl11_StencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void gl11_ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
void gl11_BlendFunc(GLenum sfactor, GLenum dfactor);
void gl11_CullFace(GLenum mode);
void gl11_FrontFace(GLenum mode);
void gl11_ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void gl11_ClearStencil(GLint s);
void gl11_ClearAccum(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void gl11_Clear(GLbitfield mask);
void gl11_Flush();
void gl11_Finish();
void gl11_PixelStorei(GLenum name, GLint value);
void gl11_ReadBuffer(GLenum mode);
void gl11_ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);

// Matrices.
void gl11_MatrixMode(GLenum mode);
void gl11_LoadIdentity();
void gl11_PushMatrix();
void gl11_PopMatrix();
void gl11_Translatef(GLfloat x, GLfloat y, GLfloat z);
void gl11_Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void gl11_Scalef(GLfloat x, GLfloat y, GLfloat z);
void gl11_MultMatrixd(const GLdouble* m);
void gl11_Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearValue, GLdouble farValue);

// Vertices, one at a time and from arrays.
void gl11_Begin(GLenum mode);
void gl11_End();
void gl11_Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void gl11_Vertex2i(GLint x, GLint y);
void gl11_Color3f(GLfloat r, GLfloat g, GLfloat b);
void gl11_Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void gl11_Color3ub(GLubyte r, GLubyte g, GLubyte b);
void gl11_Normal3f(GLfloat x, GLfloat y, GLfloat z);
void gl11_TexCoord2f(GLfloat s, GLfloat t);
void gl11_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void gl11_NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);
void gl11_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void gl11_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void gl11_DrawArrays(GLenum mode, GLint first, GLsizei count);

// Display lists.
GLuint gl11_GenLists(GLsizei range);
void gl11_NewList(GLuint list, GLenum mode);
void gl11_EndList();
void gl11_CallList(GLuint list);
void gl11_DeleteLists(GLuint list, GLsizei range);

// Light.
void gl11_Lightfv(GLenum light, GLenum name, const GLfloat* values);

// Textures.
void gl11_GenTextures(GLsizei n, GLuint* textures);
void gl11_DeleteTextures(GLsizei n, const GLuint* textures);
void gl11_BindTexture(GLenum target, GLuint texture);
void gl11_TexParameteri(GLenum target, GLenum name, GLint value);
void gl11_TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                     GLenum format, GLenum type, const GLvoid* pixels);
void gl11_CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                         GLsizei height, GLint border);

// The accumulation buffer and bitmap text.
void gl11_Accum(GLenum op, GLfloat value);
void gl11_RasterPos3f(GLfloat x, GLfloat y, GLfloat z);

// GLU.
void gl11_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void gl11_gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                    GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
GLint gl11_gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, const void* data);

// GLUT.
void gl11_glutSwapBuffers();
void gl11_glutBitmapCharacter(void* font, int character);
