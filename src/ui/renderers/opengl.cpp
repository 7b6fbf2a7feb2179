/*
 * Turns draw requests into textured quads and hands them to the GL in runs. A request, from draw()
 * or from a scene in render(), passes through drawCommand to a picture or box routine, which picks
 * the texture and its coordinates; gather() then adds the quad to the batch, flushing first when
 * the batch cannot take its state. The choice between atlas pages and the pictures' own textures
 * rests on `atlasSafe`, which viewChanged() works out from the projection and the HUD depth, so it
 * has to run after either changes. Pictures are drawn once loadTextureManager() has run with a
 * database set.
 */
#include "ui/renderers/opengl.hpp"

#include "pictures/color.hpp"
#include "ui/renderers/graphic_arguments.hpp"
#include "ui/renderers/texture_atlas.hpp"
#include "ui/renderers/texture_stacks.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>

namespace {

// Atlas pages are at most this many texels square (and never more than the GL takes).
constexpr int largestAtlasSide = 1024;

// The tint for pictures drawn in their own colours: modulating a texel by full white leaves it as
// it is.
const unsigned char white[4] = {255, 255, 255, 255};

void colourOf(const RPG* rpg, int index, unsigned char alpha, unsigned char* out) {
    const Color& color = masterColor(rpg, index);
    out[0] = static_cast<unsigned char>(widenComponent(color.red));
    out[1] = static_cast<unsigned char>(widenComponent(color.green));
    out[2] = static_cast<unsigned char>(widenComponent(color.blue));
    out[3] = alpha;
}

// Position, size and tint only. Texture coordinates, layer and clip flag keep the values of an
// empty BatchQuad until the caller sets them, as an untextured box fill never does.
BatchQuad quadAt(int x, int y, int z, int width, int height, const unsigned char* colour) {
    BatchQuad quad{};
    quad.x = x;
    quad.y = y;
    quad.z = z;
    quad.width = width;
    quad.height = height;
    quad.red = colour[0];
    quad.green = colour[1];
    quad.blue = colour[2];
    quad.alpha = colour[3];
    return quad;
}

// Between draw calls no depth test, blending, texturing or culling is on.
void endDraw() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
}

// The target of a draw call's texture.
GLenum textureTarget(const BatchState& state) {
#ifdef GL_TEXTURE_3D
    if (state.stacked) {
        return GL_TEXTURE_3D;
    }
#endif
    (void)state;
    return GL_TEXTURE_2D;
}

// `coordinates` texture coordinates a vertex (3 for a stack), none for no texture.
void pointArraysAt(const BatchVertex* vertices, int coordinates) {
    // The vertices are interleaved, so every pointer steps by a whole BatchVertex. The GL keeps
    // the pointers and reads the memory at glDrawArrays: the vertices must stay alive and unmoved
    // until then.
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &vertices->x);
    glColorPointer(4, GL_FLOAT, stride, &vertices->red);
    if (coordinates > 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(coordinates, GL_FLOAT, stride, &vertices->s);
    }
}

void releaseArrays() {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A new texture name bound to `target`, sampled nearest.
GLuint nearestTexture(GLenum target) {
    // Only level 0 of a texture is ever uploaded here, and the GL's default minifying filter wants
    // mipmaps: without GL_NEAREST the texture would be incomplete and not be applied. The texture
    // stays bound, which the upload right after each call relies on.
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    return name;
}

int createAtlasPage(int side) {
    const GLuint name = nearestTexture(GL_TEXTURE_2D);
    // The texels no picture fills are never sampled: every picture brings its own gutter.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return static_cast<int>(name);
}

void fillAtlasRegion(int page, int x, int y, int width, int height, const unsigned char* rgba) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(page));
    // RGBA rows are a multiple of 4 bytes long at any width, so an alignment of 4 puts no padding
    // between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Indexed by the format code, so the order is fixed: code 0 is GL_ALPHA, code 3 GL_INTENSITY, code
// 5 GL_RGBA. The uploaded pixels are RGBA in every case, and the GL keeps the components the
// internal format has. A new entry needs formatCount raised with it, since both creators check
// codes against that.
constexpr GLint internalFormats[] = {GL_ALPHA,     GL_LUMINANCE, GL_LUMINANCE_ALPHA,
                                     GL_INTENSITY, GL_RGB,       GL_RGBA};
constexpr int formatCount = 6;

// WebGL 1 has no 3D textures: there the pictures keep only their own textures.
#if defined(GL_TEXTURE_3D) && !defined(__EMSCRIPTEN__)

int createStack(int width, int height, int layers, int format) {
    if (format < 0 || format >= formatCount) {
        return 0;
    }
    GLuint name = nearestTexture(GL_TEXTURE_3D);
    // Across and down a layer wraps as a picture's own texture does; the depth coordinate is
    // always a layer's centre.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexImage3D(GL_TEXTURE_3D, 0, internalFormats[format], width, height, layers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // A size or depth the GL refuses shows up only as an error after the allocation. The name is
    // given back then, and 0 reports that there is no stack.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return static_cast<int>(name);
}

void fillLayer(int stack, int width, int height, int layer, const unsigned char* rgba) {
    glBindTexture(GL_TEXTURE_3D, static_cast<GLuint>(stack));
    // The layer is the depth offset of a block one texel deep, so the other layers of the stack
    // keep their contents.
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, layer, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba);
}

// The GL's deepest 3D texture.
int deepestStack() {
    // Starts at 0 because a GL that does not know the query leaves the variable alone;
    // loadTextureManager() then makes no stacks.
    GLint deepest = 0;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &deepest);
    return deepest;
}
#else
int createStack(int, int, int, int) {
    return 0;
}
void fillLayer(int, int, int, int, const unsigned char*) {}
int deepestStack() {
    return 0;
}
#endif

} // namespace

// Needs a current GL context. No projection is loaded here: that waits for topDown(), isometric()
// or a scene.
OpenGL::OpenGL() {
    glClearColor(1, 1, 1, 0);
    glClearDepth(1.0);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
}

void OpenGL::clear() {
    flush();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The first frame is white; from the next one on the frames are cleared to black.
    glClearColor(0, 0, 0, 0);
}

// The projection matrix is not reloaded, but the viewport's size decides how many pixels a texel
// covers, so the atlas choice and the clip test are worked out again.
void OpenGL::setViewport(int x, int y, int width, int height) {
    flush();
    glViewport(x, y, width, height);
    projection.viewport = {x, y, width, height};
    viewChanged();
}

// Replaces the top projection matrix and leaves GL_MODELVIEW current. setView() depends on that:
// its glLoadIdentity and glRotatef, which follow directly, must act on the model-view matrix.
void OpenGL::loadProjection(bool inHud) {
    const Ortho ortho = projection.of(inHud);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(ortho.left, ortho.right, ortho.bottom, ortho.top, ortho.nearest, ortho.farthest);
    glMatrixMode(GL_MODELVIEW);
}

void OpenGL::topDown(double zoom) {
    setView(Projection::TOP_DOWN, zoom);
}

void OpenGL::isometric(double zoom) {
    setView(Projection::ISOMETRIC, zoom);
}

void OpenGL::setView(Projection::View view, double zoom) {
    flush();
    projection.view = view;
    projection.zoom = zoom;
    loadProjection(false);
    // Starting from the identity keeps repeated calls from adding up: two isometric views in a row
    // are turned by 45 degrees, not 90.
    glLoadIdentity();
    if (projection.turned()) {
        glRotatef(45, 0, 0, 1);
    }
    viewChanged();
}

void OpenGL::toggleHUDOn() {
    flush();
    glMatrixMode(GL_PROJECTION);
    // Saves the map's projection for toggleHUDOff() to pop, so each call needs its counterpart.
    // The HUD's own projection then overwrites the copy on top.
    glPushMatrix();
    // The model-view matrix stays: in the isometric view the HUD is turned as well.
    loadProjection(true);
    ++hudDepth;
    viewChanged();
}

void OpenGL::toggleHUDOff() {
    flush();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // The count stops at 0, so an extra call cannot make a later toggleHUDOn() look like no HUD at
    // all.
    hudDepth = std::max(0, hudDepth - 1);
    viewChanged();
}

// Refreshes what gather() and the picture routines derive from the view. Callers flush before they
// change the projection or the HUD depth, as quads already gathered were prepared with the old
// values.
void OpenGL::viewChanged() {
    const Ortho view = projection.of(hudDepth > 0);
    atlasSafe =
        atlasKeepsPixels(projection.viewport.width, projection.viewport.height,
                         view.right - view.left, view.bottom - view.top, projection.turned());
    clipTransform = ClipTransform(view, projection.turned());
}

void OpenGL::render(const Scene& scene) {
    // The viewport is the GL context's, as setViewport set it: the scene's view and zoom are
    // drawn into whatever part of the window the window gave the picture.
    const Projection& wanted = scene.projection;
    if (wanted.view != projection.view || wanted.zoom != projection.zoom) {
        if (wanted.turned()) {
            isometric(wanted.zoom);
        } else {
            topDown(wanted.zoom);
        }
    }
    // A HUD may already be on when the scene arrives, so the scene's own is counted from this
    // depth. Commands with hud 0, 1, 2, 0 switch it on before the second and off before the
    // fourth; the depth found on entry is restored at the end.
    const int outerHud = hudDepth;
    for (const DrawCommand& command : scene.commands) {
        if (!command.visible) {
            continue;
        }
        // Only whether a HUD is on matters to the picture, not how many.
        const bool inHud = command.hud > 0;
        if (inHud && hudDepth == outerHud) {
            toggleHUDOn();
        } else if (!inHud && hudDepth > outerHud) {
            toggleHUDOff();
        }
        drawCommand(command);
    }
    if (hudDepth > outerHud) {
        toggleHUDOff();
    }
}

OpenGL::~OpenGL() = default;

// The old textures are deleted while the old manager and stacks can still list their names; once
// those objects are replaced the names are lost. The flush comes first because gathered quads may
// still refer to these textures.
void OpenGL::loadTextureManager() {
    flush();
    if (textureManager) {
        for (int name : textureManager->textureNames()) {
            auto texture = static_cast<GLuint>(name);
            glDeleteTextures(1, &texture);
        }
    }
    if (stacks) {
        for (int name : stacks->stackNames()) {
            auto texture = static_cast<GLuint>(name);
            glDeleteTextures(1, &texture);
        }
        stacks.reset();
    }
    const int deepest = deepestStack();
    if (deepest > 1) {
        stacks = std::make_unique<TextureStacks>(TextureStacks::Callbacks{createStack, fillLayer},
                                                 deepest);
    }
    textureManager = std::make_unique<TextureManager>(
        rpg, [this](unsigned char* pixels, int width, int height, int format) {
            const int name = OpenGL::createTexture(pixels, width, height, format);
            // Every texture made for a picture is offered to the stacks under its own name, the
            // key gatherOwnTexture() later looks it up by. A failed texture (0) is left out.
            if (stacks && name != 0) {
                stacks->add(name, pixels, width, height, format);
            }
            return name;
        });
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // The smaller limit wins: a GL maximum of 512 gives pages of 512, one of 8192 still gives
    // 1024.
    textureManager->useAtlas({createAtlasPage, fillAtlasRegion},
                             std::min<int>(largestAtlasSide, largest));
}

int OpenGL::createTexture(unsigned char* pixels, int width, int height, int format) {
    if (format < 0 || format >= formatCount || !pixels || width <= 0 || height <= 0) {
        return 0;
    }
    const GLuint name = nearestTexture(GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormats[format], width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    return static_cast<int>(name);
}

void OpenGL::draw(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
                  ...) {
    va_list args;
    va_start(args, index);
    // The caller must pass as many ints after `index` as drawArgumentCount() tells for the type,
    // since reading a missing one is undefined. Arguments a type does not have stay 0.
    DrawArguments a = readArguments(drawArgumentCount(type), args);
    va_end(args);
    DrawCommand command{type, x, y, z, width, height, index, a.first, a.second, a.third};
    drawCommand(command);
}

void OpenGL::drawCommand(const DrawCommand& c) {
    // Without a database there is nothing to draw with (a window without a game never draws).
    if (!rpg || !textureManager) {
        return;
    }
    // For a box, `index` is no picture number but the translucent flag.
    if (c.type == Drawable::BOX) {
        drawBox(c.x, c.y, c.z, c.width, c.height, c.index != 0, c.first, c.second);
        return;
    }
    drawPicture(c.type, c.x, c.y, c.z, c.width, c.height, c.index, c.first, c.second, c.third);
}

// Each type tries its atlas region first where the view allows it. When there is no region, or its
// size differs from the quad's, gatherFromAtlas() returns false having gathered nothing, and the
// picture's own texture is used instead.
void OpenGL::drawPicture(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                         int index, int first, int second, int third) {
    TextureManager& textures = *textureManager;
    const bool atlas = atlasSafe;
    switch (type) {
    case Drawable::WALKABOUT:
        if (!atlas || !gatherFromAtlas(textures.walkaboutRegion(index, first, second, third), x, y,
                                       z, width, height, white)) {
            gatherOwnTexture(textures.createWalkabout(index, first, second, third), x, y, z, width,
                             height, true, white);
        }
        return;
    case Drawable::ENEMY:
        if (!atlas || !gatherFromAtlas(textures.enemyRegion(index, first, second), x, y, z, width,
                                       height, white)) {
            gatherOwnTexture(textures.createEnemy(index, first, second), x, y, z, width, height,
                             true, white);
        }
        return;
    case Drawable::MAPTILE: {
        // Atlas quads are drawn blended whatever the tile, so opacity must come from the region
        // asked for, hence the `!blend` argument. With the tile's own texture it is the blend
        // state that carries it.
        bool blend = second != 0;
        if (!atlas || !gatherFromAtlas(textures.maptileRegion(index, first, !blend), x, y, z, width,
                                       height, white)) {
            gatherOwnTexture(textures.createMaptile(index, first), x, y, z, width, height, blend,
                             white);
        }
        return;
    }
    case Drawable::BACKDROP:
        if (!atlas ||
            !gatherFromAtlas(textures.backdropRegion(index), x, y, z, width, height, white)) {
            gatherOwnTexture(textures.createBackdrop(index), x, y, z, width, height, true, white);
        }
        return;
    case Drawable::CHARACTER: {
        bool outlined = second != 0;
        unsigned char colour[4];
        colourOf(rpg, first, 255, colour);
        // A 16 x 16 glyph at (10, 20) gets its outline at (9, 19), 18 x 18 in size. The outline
        // must be gathered first, or it would cover the glyph.
        if (outlined) {
            // The black glyph-and-outline one pixel larger on every side, then the plain glyph
            // in its colour on top at the same depth (the depth test accepts equal depths).
            if (!atlas || !gatherFromAtlas(textures.characterRegion(index, true), x - 1, y - 1, z,
                                           width + 2, height + 2, white)) {
                gatherOwnTexture(textures.createCharacter(index, true), x - 1, y - 1, z, width + 2,
                                 height + 2, true, colour);
            }
        }
        if (!atlas || !gatherFromAtlas(textures.characterRegion(index, false), x, y, z, width,
                                       height, colour)) {
            gatherOwnTexture(textures.createCharacter(index, false), x, y, z, width, height, true,
                             colour);
        }
        return;
    }
    case Drawable::RESERVED:
    case Drawable::BOX:
        return;
    }
}

bool OpenGL::gatherFromAtlas(const AtlasRegion* region, int x, int y, int z, int width, int height,
                             const unsigned char* colour) {
    // Only a quad of the picture's own size samples it texel for texel.
    if (!region || region->width != width || region->height != height) {
        return false;
    }
    // On a page of side 1024, a 16 x 32 region at (256, 512) gives s from 0.25 to 0.265625 and t
    // from 0.5 to 0.53125.
    const double side = textureManager->atlasSide();
    BatchQuad quad = quadAt(x, y, z, width, height, colour);
    quad.s0 = static_cast<float>(region->x / side);
    quad.s1 = static_cast<float>((region->x + width) / side);
    // Texture row 0 (the picture's bottom row) lies along the lower edge on screen, y + height.
    quad.tAtBottom = static_cast<float>(region->y / side);
    quad.tAtTop = static_cast<float>((region->y + height) / side);
    gather({static_cast<unsigned>(textureManager->atlasPage(region->page)), true, true}, quad);
    return true;
}

void OpenGL::gatherOwnTexture(int texture, int x, int y, int z, int width, int height, bool blend,
                              const unsigned char* colour) {
    // A number that names no picture gives no texture, and no quad.
    if (texture == TextureManager::noTexture) {
        return;
    }
    BatchQuad quad = quadAt(x, y, z, width, height, colour);
    quad.s0 = 0;
    // The picture may fill just part of its texture: 24 texels in a span of 32 end at 0.75.
    quad.s1 = static_cast<float>(static_cast<double>(width) / textureSpan(width));
    quad.tAtBottom = 0;
    quad.tAtTop = static_cast<float>(static_cast<double>(height) / textureSpan(height));
    BatchState state{static_cast<unsigned>(texture), blend, false};
    // A texture with a place in a stack is drawn from there, so pictures of one stack share a
    // texture name and can share a run. Without a place the quad keeps the picture's own 2D
    // texture.
    if (const StackPlace* place = stacks ? stacks->find(texture) : nullptr) {
        state.texture = place->texture;
        state.stacked = true;
        quad.layer = place->depth;
        // A negative opaqueDepth means there is no opaque layer to use; the quad then stays
        // unblended and keeps its ordinary layer.
        if (!blend && place->opaqueDepth >= 0) {
            // Drawn blended at full alpha, an opaque quad joins the blended ones around it.
            quad.layer = place->opaqueDepth;
            state.blend = true;
        }
    }
    gather(state, quad);
}

void OpenGL::gather(BatchState state, BatchQuad quad) {
    if (!atlasSafe) {
        // Where a texel is not a whole number of pixels, each quad is split as the GL would
        // split it drawn alone, and that depends on whether the GL clips it.
        const ClipSide side = clipTransform.side(quad);
        quad.clipped = side == ClipSide::CROSSES;
        state.wholeQuad = side == ClipSide::UNSURE;
    }
    // The batch holds quads of one state at a time, so a run that cannot take this quad is drawn
    // before the quad is added. Quads thus reach the GL in the order they were gathered, which
    // blending depends on.
    if (!batch.accepts(state)) {
        flush();
    }
    batch.add(state, quad);
}

// `state` and `vertices` refer into the batch, so clearing it has to come last, after the draw and
// the capture. An empty batch returns early and does not count as a draw call.
void OpenGL::flush() {
    if (batch.empty()) {
        return;
    }
    const BatchState& state = batch.currentState();
    const std::vector<BatchVertex>& vertices = batch.currentVertices();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    const GLenum target = textureTarget(state);
    if (state.texture != 0) {
        glEnable(target);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, state.modulate ? GL_MODULATE : GL_REPLACE);
        glBindTexture(target, state.texture);
    } else {
        // The constructor leaves GL_TEXTURE_2D on, so an untextured run must switch it off itself
        // if it is the first thing drawn.
        glDisable(GL_TEXTURE_2D);
    }
    if (state.blend) {
        glEnable(GL_BLEND);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    pointArraysAt(vertices.data(), state.texture == 0 ? 0 : state.stacked ? 3 : 2);
    // A whole quad has four vertices and is left for the GL to split; other quads were already
    // split into triangles by the batch.
    glDrawArrays(state.wholeQuad ? GL_QUADS : GL_TRIANGLES, 0,
                 static_cast<GLsizei>(vertices.size()));
    releaseArrays();
    // endDraw() knows only the 2D target, so a 3D one must be switched off here.
    glDisable(target);
    endDraw();
    ++drawCalls;
    if (capture) {
        captureRun();
    }
    batch.clear();
}

void OpenGL::captureRun() {
    const std::vector<BatchVertex>& vertices = batch.currentVertices();
    capturedStates.push_back(batch.currentState());
    if (!batch.currentState().wholeQuad) {
        captured.insert(captured.end(), vertices.begin(), vertices.end());
        return;
    }
    // Whole quads are stored as triangles too, so `captured` has one layout. Eight vertices are
    // read as quads starting at 0 and 4; writing the bound as `quad + 3` keeps an empty list from
    // wrapping below zero.
    for (std::size_t quad = 0; quad + 3 < vertices.size(); quad += 4) {
        for (int corner : QuadBatch::triangleCorners) {
            captured.push_back(vertices[quad + static_cast<std::size_t>(corner)]);
        }
    }
}

void OpenGL::drawBox(int x, int y, int z, int width, int height, bool translucent, int fill,
                     int border) {
    unsigned char colour[4];
    // 128 of 255 lets about half of what lies behind show through.
    colourOf(rpg, fill, translucent ? 128 : 255, colour);
    // Taking the fill from the atlas gives it the same kind of state as atlas pictures, so it can
    // join their run when the page matches.
    const AtlasRegion* blank = atlasSafe ? textureManager->whiteRegion() : nullptr;
    BatchQuad quad = quadAt(x, y, z, width, height, colour);
    if (blank) {
        // One white texel modulated by the fill colour is the fill colour.
        const double side = textureManager->atlasSide();
        // Adding 0.5 aims at the texel's centre: x = 3 on a page of side 1024 gives 3.5 / 1024.
        // All corners share that point, so no neighbouring texel is sampled.
        quad.s0 = quad.s1 = static_cast<float>((blank->x + 0.5) / side);
        quad.tAtBottom = quad.tAtTop = static_cast<float>((blank->y + 0.5) / side);
        gather({static_cast<unsigned>(textureManager->atlasPage(blank->page)), true, true}, quad);
    } else {
        gather({0, true, false}, quad);
    }
    // The border is a 2 pixel line loop, which no triangles can stand in for.
    flush();
    colourOf(rpg, border, 255, colour);
    const float r = colourComponent(colour[0]);
    const float g = colourComponent(colour[1]);
    const float b = colourComponent(colour[2]);
    const auto left = static_cast<float>(x);
    const auto right = static_cast<float>(x + width);
    const auto top = static_cast<float>(y);
    const auto bottom = static_cast<float>(y + height);
    const auto depth = static_cast<float>(z);
    const BatchVertex loop[4] = {{left, top, depth, 0, 0, 0, r, g, b, 1},
                                 {left, bottom, depth, 0, 0, 0, r, g, b, 1},
                                 {right, bottom, depth, 0, 0, 0, r, g, b, 1},
                                 {right, top, depth, 0, 0, 0, r, g, b, 1}};
    // The border bypasses the batch, and the flush above switched the draw state off, so it is set
    // up again here. GL_LEQUAL lets the border show over the fill at the same depth. It counts in
    // drawCalls but is not captured.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glLineWidth(2);
    pointArraysAt(loop, 0);
    glDrawArrays(GL_LINE_LOOP, 0, 4);
    releaseArrays();
    endDraw();
    ++drawCalls;
}
