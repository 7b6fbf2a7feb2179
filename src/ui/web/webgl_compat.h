// Included before every source of the web build's drawing code. WebGL's emulation of the
// fixed-function pipeline differs from desktop OpenGL 1.x in three ways the back end meets:
// it takes no double-precision entry points, it wants a texture's pixel format equal to its
// internal format, and under GL_REPLACE it colours an alpha-only texture black instead of with
// the current colour. These stand-ins give the desktop's results; the back end stays as it is.
#pragma once

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

void rpgWebVertex3d(GLdouble x, GLdouble y, GLdouble z);
void rpgWebClearDepth(GLclampd depth);
void rpgWebTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                      GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels);
void rpgWebBindTexture(GLenum target, GLuint texture);
void rpgWebTexEnvf(GLenum target, GLenum name, GLfloat value);
void rpgWebTexEnvi(GLenum target, GLenum name, GLint value);
void rpgWebDeleteTextures(GLsizei count, const GLuint* textures);

#ifdef __cplusplus
}
#endif

#define glVertex3d rpgWebVertex3d
#define glClearDepth rpgWebClearDepth
#define glTexImage2D rpgWebTexImage2D
#define glBindTexture rpgWebBindTexture
#define glTexEnvf rpgWebTexEnvf
#define glTexEnvi rpgWebTexEnvi
#define glDeleteTextures rpgWebDeleteTextures
