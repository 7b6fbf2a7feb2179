/*
 * Draws in OpenGL's immediate mode: each draw call reaches GL at once, so at equal depth a later
 * call covers an earlier one. The view is set with setViewport and topDown or isometric, clear
 * starts a frame, and draw sorts its arguments by type, fetches a texture from the texture manager
 * where one is needed and ends in drawTextured or drawBox. Nothing is drawn until both the
 * database and the texture manager are in place. Matrices, clear colour and textures live in the
 * GL context, which must be current for all of it.
 */
#include "reference_opengl.hpp"

#include "pictures/color.hpp"
#include "ui/renderers/graphic_arguments.hpp"

#include <GL/gl.h>

#include <cstdarg>

namespace {

void setColor(const RPG* rpg, int index, GLubyte alpha) {
    const Color& color = masterColor(rpg, index);
    glColor4ub(static_cast<GLubyte>(widenComponent(color.red)),
               static_cast<GLubyte>(widenComponent(color.green)),
               static_cast<GLubyte>(widenComponent(color.blue)), alpha);
}

// Upper left, lower left, lower right, upper right: anticlockwise on screen, which GL takes as the
// front by default. In the opposite order the culling that drawBox turns on would drop the filled
// box.
void boxVertices(int x, int y, int z, int width, int height) {
    glVertex3d(x, y, z);
    glVertex3d(x, y + height, z);
    glVertex3d(x + width, y + height, z);
    glVertex3d(x + width, y, z);
}

// Every quad and box leaves the state as it found it: no depth test, blending, texturing or
// culling, and the matrix it pushed popped.
void endQuad() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glPopMatrix();
}

} // namespace

ReferenceOpenGL::ReferenceOpenGL() {
    glClearColor(1, 1, 1, 0);
    glClearDepth(1.0);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
}

void ReferenceOpenGL::clear() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The first frame is white; from the next one on the frames are cleared to black.
    glClearColor(0, 0, 0, 0);
}

void ReferenceOpenGL::setViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

void ReferenceOpenGL::topDown(double zoom) {
    int across = static_cast<int>(zoom * 320);
    int down = static_cast<int>(zoom * 200);
    // Half of what exceeds a multiple of 40 is taken off each starting edge. At zoom 0.75 the view
    // is 240 by 150: 240 leaves nothing, so left stays 10, while 150 leaves 30, so top is 10 - 15
    // = -5.
    int left = 10 - (across % 40) / 2;
    int top = 10 - (down % 40) / 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing the larger y as the bottom makes y grow downwards. The near and far values let z
    // from 0.5 down to -1000 show, with larger z in front.
    glOrtho(left, left + across, top + down, top, -0.5, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ReferenceOpenGL::isometric(double zoom) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The size is not cut to whole units or tiles here, and depth reaches equally far to both
    // sides of 0.
    glOrtho(10, 10 + 320 * zoom, 10 + 200 * zoom, 10, -320, 320);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(45, 0, 0, 1);
}

void ReferenceOpenGL::toggleHUDOn() {
    glMatrixMode(GL_PROJECTION);
    // Saves the view's projection for toggleHUDOff, so the two calls must come in pairs. A topDown
    // or isometric call in between would change the HUD's copy and be lost at the pop.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(10, 330, 210, 10, -0.5, 1000);
    // The model-view matrix stays: in the isometric view the HUD is turned as well.
    glMatrixMode(GL_MODELVIEW);
}

void ReferenceOpenGL::toggleHUDOff() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void ReferenceOpenGL::loadTextureManager() {
    // The old manager holds the texture names, so they must be deleted before it is replaced, or
    // the textures would stay in GL with nobody knowing them. The first call finds no manager and
    // skips this.
    if (textureManager) {
        for (int name : textureManager->textureNames()) {
            auto texture = static_cast<GLuint>(name);
            glDeleteTextures(1, &texture);
        }
    }
    textureManager = std::make_unique<TextureManager>(rpg, ReferenceOpenGL::createTexture);
}

int ReferenceOpenGL::createTexture(unsigned char* pixels, int width, int height, int format) {
    static constexpr GLint internalFormats[] = {GL_ALPHA,     GL_LUMINANCE, GL_LUMINANCE_ALPHA,
                                                GL_INTENSITY, GL_RGB,       GL_RGBA};
    // The format is an index into the table of six above, so it is checked before use. The result
    // 0 is a name GL never hands out.
    if (format < 0 || format > 5 || !pixels || width <= 0 || height <= 0) {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL's default filter for shrinking expects mipmaps. Only level 0 is uploaded, so without this
    // line the texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // The pixels are read as four bytes each whatever the format; the format decides just what GL
    // keeps of them.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormats[format], width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    return static_cast<int>(name);
}

void ReferenceOpenGL::draw(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                           int index, ...) {
    va_list args;
    va_start(args, index);
    // How many extra arguments follow depends on the type, and reading more than the caller passed
    // is undefined.
    DrawArguments a = readArguments(drawArgumentCount(type), args);
    va_end(args);
    // Without a database there is nothing to draw with (a window without a game never draws).
    if (!rpg || !textureManager) {
        return;
    }
    switch (type) {
    case Drawable::BOX:
        // For a box, index is the translucent flag, and the two extra arguments are the fill and
        // border colours.
        drawBox(x, y, z, width, height, index != 0, a.first, a.second);
        return;
    case Drawable::WALKABOUT:
        drawTextured(textureManager->createWalkabout(index, a.first, a.second, a.third), x, y, z,
                     width, height, true);
        return;
    case Drawable::ENEMY:
        drawTextured(textureManager->createEnemy(index, a.first, a.second), x, y, z, width, height,
                     true);
        return;
    case Drawable::MAPTILE:
        // Blending follows the last argument: without it the tile's clear texels are drawn opaque
        // in their own colour.
        drawTextured(textureManager->createMaptile(index, a.first), x, y, z, width, height,
                     a.second != 0);
        return;
    case Drawable::BACKDROP:
        drawTextured(textureManager->createBackdrop(index), x, y, z, width, height, true);
        return;
    case Drawable::CHARACTER: {
        bool outlined = a.second != 0;
        int texture = textureManager->createCharacter(index, outlined);
        setColor(rpg, a.first, 255);
        if (!outlined) {
            drawTextured(texture, x, y, z, width, height, true);
            return;
        }
        // The black glyph-and-outline one pixel larger on every side, then the plain glyph in
        // its colour on top at the same depth (the depth test accepts equal depths).
        drawTextured(texture, x - 1, y - 1, z, width + 2, height + 2, true);
        // The 0 switches the outline off, so this inner call takes the branch above and goes no
        // deeper.
        draw(Drawable::CHARACTER, x, y, z, width, height, index, a.first, 0);
        return;
    }
    case Drawable::RESERVED:
        return;
    }
}

void ReferenceOpenGL::drawBox(int x, int y, int z, int width, int height, bool translucent,
                              int fill, int border) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    // Alpha 128 gives the half transparent fill; the border below keeps 255 in both cases.
    setColor(rpg, fill, translucent ? 128 : 255);
    glBegin(GL_QUADS);
    boxVertices(x, y, z, width, height);
    glEnd();
    setColor(rpg, border, 255);
    // The line is centred on the box's edge, so a border of 2 pixels lies half inside and half
    // outside. It has the fill's depth and still shows, because GL_LEQUAL accepts equal depths.
    glLineWidth(2);
    glBegin(GL_LINE_LOOP);
    boxVertices(x, y, z, width, height);
    glEnd();
    endQuad();
}

void ReferenceOpenGL::drawTextured(unsigned texture, int x, int y, int z, int width, int height,
                                   bool blend) {
    // A number that names no picture gives no texture, and no quad.
    if (texture == TextureManager::noTexture) {
        return;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    // The picture may fill only part of its texture, so the coordinates stop at that share: 20
    // units in a span of 32 would give 0.625.
    auto sMax = static_cast<float>(static_cast<double>(width) / textureSpan(width));
    auto tMax = static_cast<float>(static_cast<double>(height) / textureSpan(height));
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    if (blend) {
        glEnable(GL_BLEND);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // GL_REPLACE takes colour and alpha from an RGBA texture as they are. A texture with alpha
    // alone gets its colour from the last glColor call, so setColor has to come before this.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Texture row 0 (the picture's bottom row) lies along the lower edge on screen, y + height.
    glBegin(GL_QUADS);
    glTexCoord2f(0, tMax);
    glVertex3d(x, y, z);
    glTexCoord2f(0, 0);
    glVertex3d(x, y + height, z);
    glTexCoord2f(sMax, 0);
    glVertex3d(x + width, y + height, z);
    glTexCoord2f(sMax, tMax);
    glVertex3d(x + width, y, z);
    glEnd();
    endQuad();
}
