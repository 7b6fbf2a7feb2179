// The stand-ins of webgl_compat.h; this file sees the real entry points.
#include <GL/gl.h>

#include <unordered_set>
#include <vector>

// WebGL's form of glClearDepth; the desktop header does not declare it.
extern "C" void glClearDepthf(GLclampf depth);

namespace {

// Textures made as alpha-only on the desktop; here they hold white with the alpha, so that
// GL_MODULATE gives what GL_REPLACE gives an alpha texture there: the current colour, the
// texture's alpha.
std::unordered_set<GLuint> alphaTextures;
GLuint boundTexture = 0;
GLint wantedMode = GL_MODULATE;
GLint appliedMode = -1;

void applyTextureMode() {
    GLint mode =
        wantedMode == GL_REPLACE && alphaTextures.count(boundTexture) ? GL_MODULATE : wantedMode;
    if (mode != appliedMode) {
        appliedMode = mode;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    }
}

void setTextureMode(GLenum target, GLenum name, GLint value) {
    if (target == GL_TEXTURE_ENV && name == GL_TEXTURE_ENV_MODE) {
        wantedMode = value;
        applyTextureMode();
    } else {
        glTexEnvi(target, name, value);
    }
}

} // namespace

extern "C" {

void rpgWebVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    glVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

void rpgWebClearDepth(GLclampd depth) {
    glClearDepthf(static_cast<GLclampf>(depth));
}

void rpgWebBindTexture(GLenum target, GLuint texture) {
    glBindTexture(target, texture);
    if (target == GL_TEXTURE_2D) {
        boundTexture = texture;
        applyTextureMode();
    }
}

void rpgWebTexEnvf(GLenum target, GLenum name, GLfloat value) {
    setTextureMode(target, name, static_cast<GLint>(value));
}

void rpgWebTexEnvi(GLenum target, GLenum name, GLint value) {
    setTextureMode(target, name, value);
}

void rpgWebDeleteTextures(GLsizei count, const GLuint* textures) {
    for (GLsizei i = 0; i < count; ++i) {
        alphaTextures.erase(textures[i]);
    }
    glDeleteTextures(count, textures);
}

void rpgWebTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                      GLsizei height, GLint border, GLenum format, GLenum type,
                      const void* pixels) {
    if (target == GL_TEXTURE_2D) {
        alphaTextures.erase(boundTexture);
    }
    bool alphaFromRgba = internalFormat == GL_ALPHA && target == GL_TEXTURE_2D &&
                         format == GL_RGBA && type == GL_UNSIGNED_BYTE && pixels && width > 0 &&
                         height > 0;
    if (!alphaFromRgba) {
        // Every other format the back end asks for is kept as the RGBA texels it gives.
        glTexImage2D(target, level, format == GL_RGBA ? GL_RGBA : internalFormat, width, height,
                     border, format, type, pixels);
        return;
    }
    const auto* rgba = static_cast<const unsigned char*>(pixels);
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> texels(count * 2, 255);
    for (std::size_t i = 0; i < count; ++i) {
        texels[i * 2 + 1] = rgba[i * 4 + 3];
    }
    alphaTextures.insert(boundTexture);
    applyTextureMode();
    // Rows of two-byte texels are not 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, level, GL_LUMINANCE_ALPHA, width, height, border, GL_LUMINANCE_ALPHA, type,
                 texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
}
