/*
 * Turns the game's palette pictures into RGBA texels and hands them to the renderer in one of two
 * ways. create() makes one texture per picture through the callback and caches its name by the
 * picture's numbers; the region methods pack pictures into shared atlas pages and look their
 * places up by a 64-bit key. Both ways convert into the one buffer `texels`, so each conversion
 * must be uploaded or packed before the next begins. The region methods return null until
 * useAtlas() has set up a packer, and a picture that cannot be had gives noTexture or null.
 */
#include "ui/renderers/texture_manager.hpp"

#include "data/rpg.hpp"
#include "pictures/character.hpp"
#include "ui/renderers/graphic_arguments.hpp"

#include <cstdarg>

namespace {

constexpr int alphaFormat = 0;
constexpr int rgbaFormat = 5;
// No picture of the game is larger than a backdrop; anything larger is not converted.
constexpr int largestSide = 1024;

// Grows `cache` to hold slot `index` (new slots filled with `fill`) and returns the slot.
template <class T> T& slotFor(std::vector<T>& cache, unsigned index, const T& fill) {
    // The returned reference is good only until the same vector grows again.
    if (cache.size() <= index) {
        cache.resize(static_cast<std::size_t>(index) + 1, fill);
    }
    return cache[index];
}

// The cached name at cache[index], or emptySlot when the slot does not exist yet. The test is
// unsigned, so a negative key never hits.
int cached(const std::vector<int>& cache, int index) {
    auto slot = static_cast<unsigned>(index);
    return slot < cache.size() ? cache[slot] : TextureManager::emptySlot;
}

// Null for an index outside the table, negative ones included. The pointer is good until the table
// grows.
template <class T> const T* entry(const std::vector<T>& table, int index) {
    auto slot = static_cast<unsigned>(index);
    return slot < table.size() ? &table[slot] : nullptr;
}

using NameTable = std::vector<std::vector<std::vector<int>>>;

// The cached name at table[a][b][c], or emptySlot while any of them does not exist yet.
int cached(const NameTable& table, int a, int b, int c) {
    // Stops at the first level that is missing, so a lookup never grows the table.
    const auto* middle = entry(table, a);
    const auto* inner = middle ? entry(*middle, b) : nullptr;
    return inner ? cached(*inner, c) : TextureManager::emptySlot;
}

// The slot table[a][b][c], made where it does not exist yet.
int& slotFor(NameTable& table, int a, int b, int c) {
    // Each level grows only as far as its own index needs, so rows differ in length and skipped
    // slots hold empty vectors.
    auto& middle = slotFor(table, static_cast<unsigned>(a), {});
    auto& inner = slotFor(middle, static_cast<unsigned>(b), {});
    return slotFor(inner, static_cast<unsigned>(c), TextureManager::emptySlot);
}

// Callers get a reference they need not test: a null rpg and a game without a master palette both
// lead to the static palette.
const MasterPalette& masterPaletteOf(const RPG* rpg) {
    // Without a master palette every colour is black.
    static const MasterPalette none;
    const MasterPalette* palette = rpg ? rpg->getMasterPalette() : nullptr;
    return palette ? *palette : none;
}

// The colour is written for clear texels too; AtlasTexels::OPAQUE relies on that when it raises
// their alpha to 255.
void putTexel(unsigned char* texel, const Color& color, bool opaque) {
    texel[0] = static_cast<unsigned char>(widenComponent(color.red));
    texel[1] = static_cast<unsigned char>(widenComponent(color.green));
    texel[2] = static_cast<unsigned char>(widenComponent(color.blue));
    texel[3] = opaque ? 255 : 0;
}

// For the pictures checked here this also bounds the texel buffer, at 1024 x 1024 x 4 bytes (4
// MiB).
bool drawableSize(const Drawable& picture) {
    return picture.getWidth() > 0 && picture.getHeight() > 0 && picture.getWidth() <= largestSide &&
           picture.getHeight() <= largestSide;
}

} // namespace

const Color& masterColor(const RPG* rpg, int index) {
    return masterPaletteOf(rpg)[index];
}

// Gathers names from the five picture caches and the atlas pages; a new cache has to be added here
// too, or its textures go unlisted.
std::vector<int> TextureManager::textureNames() const {
    std::vector<int> names;
    auto collect = [&names](int name) {
        // Slots made only by growth hold emptySlot, and a filled slot holds whatever the callback
        // returned, which may be noTexture.
        if (name != emptySlot && name != noTexture) {
            names.push_back(name);
        }
    };
    for (const auto& palettes : walkaboutTextures) {
        for (const auto& frames : palettes) {
            for (int name : frames) {
                collect(name);
            }
        }
    }
    for (const auto& pictures : enemyTextures) {
        for (const auto& palettes : pictures) {
            for (int name : palettes) {
                collect(name);
            }
        }
    }
    for (const auto& tiles : maptileTextures) {
        for (int name : tiles) {
            collect(name);
        }
    }
    for (int name : backdropTextures) {
        collect(name);
    }
    for (const auto& [plain, outlined] : characterTextures) {
        collect(plain);
        collect(outlined);
    }
    for (int name : atlasPageNames) {
        collect(name);
    }
    return names;
}

// The smallest power of two that holds `size`, but at least 2: 16 stays 16, 17 gives 32, 0 gives
// 2. Stopping at 2^30 keeps the doubling from overflowing an int.
int textureSpan(int size) {
    int span = 2;
    while (span < size && span < (1 << 30)) {
        span *= 2;
    }
    return span;
}

TextureManager::TextureManager(RPG* rpg, CreateTextureCallback callback)
    : rpg(rpg), createTextureCallback(callback) {}

// What follows index depends on the type: palette, direction and frame for a walkabout, palette
// and size class for an enemy, the tileset for a map tile, the outline flag for a character. A
// caller must pass as many as textureArgumentCount() gives, since reading a variadic argument that
// was not passed is undefined.
int TextureManager::create(Drawable::GraphicType type, int index, ...) {
    va_list args;
    va_start(args, index);
    DrawArguments a = readArguments(textureArgumentCount(type), args);
    va_end(args);
    switch (type) {
    case Drawable::WALKABOUT:
        return createWalkabout(index, a.first, a.second, a.third);
    case Drawable::ENEMY:
        return createEnemy(index, a.first, a.second);
    case Drawable::MAPTILE:
        return createMaptile(index, a.first);
    case Drawable::BACKDROP:
        return createBackdrop(index);
    case Drawable::CHARACTER:
        return createCharacter(index, a.first != 0);
    case Drawable::RESERVED:
    case Drawable::BOX:
        break;
    }
    return noTexture;
}

// The cache slot of a palette number. Each number that leads to the same palette object as -1
// shares slot 0, so the default palette is converted once; another number moves up by one, 3 to 4,
// to keep clear of that slot. It uses rpg unchecked, so callers test rpg first.
int TextureManager::paletteKey(int palette) const {
    const TuvoPalette* found = rpg->getPalette(palette);
    return found == rpg->getPalette(-1) ? 0 : palette + 1;
}

int TextureManager::createWalkabout(int set, int palette, int direction, int frame) {
    if (!rpg || !createTextureCallback) {
        return noTexture;
    }
    // Checked before the cache: an invalid direction or frame must not hit another frame's slot.
    if (direction < 0 || direction > 3 || frame < 0 || frame > 1) {
        return noTexture;
    }
    int key = paletteKey(palette);
    // Slots 0 to 7. Direction 1 with frame 0 gives 2, and so would direction 0 with frame 2, which
    // is why the range check comes first.
    int frameSlot = direction * 2 + frame;
    if (int name = cached(walkaboutTextures, set, key, frameSlot); name != emptySlot) {
        return name;
    }
    const PaletteGraphics* picture = rpg->getWalkabout(set, direction, frame);
    // Nothing is cached for a missing or unusable picture, so the next request looks for it again.
    if (!picture || !drawableSize(*picture)) {
        return noTexture;
    }
    int name = uploadIndexed(*picture, true, rpg->getPalette(palette));
    slotFor(walkaboutTextures, set, key, frameSlot) = name;
    return name;
}

// Cached by size class first, then picture, then palette slot. slotFor() must be given the same
// order as cached(), or the lookup would miss or return another picture's texture.
int TextureManager::createEnemy(int picture, int palette, int sizeClass) {
    if (!rpg || !createTextureCallback) {
        return noTexture;
    }
    int key = paletteKey(palette);
    if (int name = cached(enemyTextures, sizeClass, picture, key); name != emptySlot) {
        return name;
    }
    const PaletteGraphics* graphics = rpg->getEnemyGraphics(picture, sizeClass);
    if (!graphics || !drawableSize(*graphics)) {
        return noTexture;
    }
    int name = uploadIndexed(*graphics, true, rpg->getPalette(palette));
    slotFor(enemyTextures, sizeClass, picture, key) = name;
    return name;
}

// Cached by the resolved tile, not the number asked for, so an animated number and the plain tile
// it currently stands for share one texture. That is why the number is resolved on every call,
// before the cache is tried.
int TextureManager::createMaptile(int tile, int tileset) {
    if (!rpg || !createTextureCallback) {
        return noTexture;
    }
    const MaptileNode* node = rpg->getMaptile(static_cast<unsigned>(tileset));
    if (!node) {
        return noTexture;
    }
    // An animated number that resolves outside the 160 tiles shows nothing.
    int resolved = node->resolveTile(tile);
    if (resolved < 0) {
        return noTexture;
    }
    if (const auto* tiles = entry(maptileTextures, tileset)) {
        int name = cached(*tiles, resolved);
        if (name != emptySlot) {
            return name;
        }
    }
    const Maptile* picture = node->getTile(resolved);
    if (!picture) {
        return noTexture;
    }
    int name = uploadIndexed(*picture, true);
    auto& tiles = slotFor(maptileTextures, static_cast<unsigned>(tileset), {});
    slotFor(tiles, static_cast<unsigned>(resolved), emptySlot) = name;
    return name;
}

int TextureManager::createBackdrop(int backdrop) {
    if (!rpg || !createTextureCallback) {
        return noTexture;
    }
    int name = cached(backdropTextures, backdrop);
    if (name != emptySlot) {
        return name;
    }
    const Backdrop* picture = rpg->getBackdrop(backdrop);
    if (!picture) {
        return noTexture;
    }
    // Index 0 stays opaque here, unlike in sprites and map tiles, so a backdrop has no clear
    // pixels.
    name = uploadIndexed(*picture, false);
    slotFor(backdropTextures, static_cast<unsigned>(backdrop), emptySlot) = name;
    return name;
}

int TextureManager::createCharacter(int code, bool outlined) {
    if (!rpg || !createTextureCallback) {
        return noTexture;
    }
    // Only the low 8 bits name a glyph, so they are the key as well.
    unsigned slot = static_cast<unsigned>(code) & 0xFFu;
    if (const auto* pair = entry(characterTextures, static_cast<int>(slot))) {
        int name = outlined ? pair->second : pair->first;
        if (name != emptySlot) {
            return name;
        }
    }
    const Font* font = rpg->getFont();
    if (!font) {
        return noTexture;
    }
    Character glyph = font->getCharacter(static_cast<unsigned char>(slot));
    int name = uploadCharacter(glyph, outlined);
    // A new pair starts with both halves empty. Filling one leaves the other at emptySlot, so the
    // other form of the glyph is still made when first asked for.
    auto& pair = slotFor(characterTextures, slot, {emptySlot, emptySlot});
    (outlined ? pair.second : pair.first) = name;
    return name;
}

// Each pixel's master-palette colour, through the sprite palette when one is given; index 0 is
// transparent when asked (always for sprites, whatever colour their palette gives it).
void TextureManager::convertIndexed(const Drawable& picture, bool indexZeroClear,
                                    const TuvoPalette* palette) {
    const MasterPalette& master = masterPaletteOf(rpg);
    int width = picture.getWidth();
    int height = picture.getHeight();
    int spanW = textureSpan(width);
    int spanH = textureSpan(height);
    // Clears the whole buffer, so the texels right of and above the picture's own rows are
    // transparent black and nothing of the previous picture remains. A 24 x 32 picture takes 32 x
    // 32 texels, 4096 bytes.
    texels.assign(static_cast<std::size_t>(spanW) * spanH * 4, 0);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            // Pixels are counted in rows of the picture's width, texels in rows of the span: with
            // width 24, row 1 starts at pixel 24 but at texel 32.
            int p = picture.getPixel(i * width + j);
            int colour = palette ? (*palette)[p] : p;
            // Clearness depends on the pixel's index before the sprite palette is applied, so
            // another index that the palette maps to colour 0 stays opaque.
            putTexel(&texels[(static_cast<std::size_t>(i) * spanW + j) * 4], master[colour],
                     !indexZeroClear || p != 0);
        }
    }
}

int TextureManager::uploadIndexed(const Drawable& picture, bool indexZeroClear,
                                  const TuvoPalette* palette) {
    convertIndexed(picture, indexZeroClear, palette);
    // The sizes passed are the spans, not the picture's own, because they must match the row
    // length convertIndexed() used. The next conversion overwrites the texels behind this pointer.
    return createTextureCallback(texels.data(), textureSpan(picture.getWidth()),
                                 textureSpan(picture.getHeight()), rgbaFormat);
}

// Fills `texels` with one form of a glyph and returns the side of the picture, not of the texture.
// getWidth() gives the inner side, while getPixel() counts cells in a grid two wider: with side 8
// the grid is 10 wide, and the first inner cell is 1 * 10 + 1 = 11. The plain form then needs a
// span of 8, the outlined one 16.
int TextureManager::convertCharacter(const Drawable& glyph, bool outlined) {
    const int glyphSide = glyph.getWidth();
    const int grid = glyphSide + 2;
    const int side = outlined ? grid : glyphSide;
    const int span = textureSpan(side);
    const Color black(0, 0, 0);
    const Color white(63, 63, 63);
    texels.assign(static_cast<std::size_t>(span) * span * 4, 0);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            // The outlined texture is the whole grid; the plain one its inner 8 x 8 cells.
            int cell =
                outlined ? glyph.getPixel(i * grid + j) : glyph.getPixel((i + 1) * grid + (j + 1));
            // Outline cells count as clear in the plain form. Opaque texels are black and clear
            // ones white, so the plain form's shape is carried by its alpha.
            bool opaque = cell != Character::EMPTY && (outlined || cell != Character::OUTLINE);
            putTexel(&texels[(static_cast<std::size_t>(i) * span + j) * 4], opaque ? black : white,
                     opaque);
        }
    }
    return side;
}

int TextureManager::uploadCharacter(const Drawable& glyph, bool outlined) {
    int span = textureSpan(convertCharacter(glyph, outlined));
    // The buffer holds four bytes per texel for either format; only the format number tells the
    // callback which form it gets.
    return createTextureCallback(texels.data(), span, span, outlined ? rgbaFormat : alphaFormat);
}

// Atlas keys: the graphic type, then up to three 16-bit numbers and a small one.
namespace {

// Must differ from each Drawable type used as a kind, or the white texel would share a picture's
// key.
constexpr std::uint64_t whiteKind = 15;

// A larger number would spill into the next field of the key, and a negative one would set all the
// bits above its own.
bool fitsKey(int number) {
    return number >= 0 && number < 0x10000;
}

// From the top: kind from bit 56, a in bits 40 to 55, b in 24 to 39, c in 8 to 23, d in 0 to 7.
// Nothing is masked here, so callers keep each number within its field, with fitsKey() where it
// comes from outside.
std::uint64_t atlasKey(std::uint64_t kind, int a, int b = 0, int c = 0, int d = 0) {
    return kind << 56 | static_cast<std::uint64_t>(a) << 40 | static_cast<std::uint64_t>(b) << 24 |
           static_cast<std::uint64_t>(c) << 8 | static_cast<std::uint64_t>(d);
}

} // namespace

void TextureManager::useAtlas(AtlasCallbacks callbacks, int side) {
    atlasCallbacks = callbacks;
    // The smallest picture, one texel, needs a side of 3 with its gutters. With a smaller side or
    // a missing callback there is no packer, and the region methods return null.
    atlas = callbacks.createPage && callbacks.fillRegion && side > 2 * atlasGutter
                ? std::make_unique<AtlasPacker>(side)
                : nullptr;
}

// Null for a key that was never packed, whether its picture was missing or found no place.
const AtlasRegion* TextureManager::region(std::uint64_t key) const {
    auto found = atlasRegions.find(key);
    return found == atlasRegions.end() ? nullptr : &found->second;
}

// True once per key. The key is marked before the caller packs anything, so a group with missing
// or oversized pictures is not converted again on each request; those pictures simply keep having
// no region.
bool TextureManager::firstOfGroup(std::uint64_t key) {
    return atlasGroups.insert(key).second;
}

// Expects `texels` to hold a picture of this size, as the last conversion left it, with rows of
// textureSpan(width). Needs `atlas` to be set.
void TextureManager::packConverted(std::uint64_t key, int width, int height, AtlasTexels kind) {
    AtlasRegion place = atlas->place(width + 2 * atlasGutter, height + 2 * atlasGutter);
    if (place.page < 0) {
        return;
    }
    // Keeps atlasPageNames in step with the packer: the name at index n belongs to its page n, and
    // a page is created only when a picture first lands on it.
    while (static_cast<int>(atlasPageNames.size()) <= place.page) {
        atlasPageNames.push_back(atlasCallbacks.createPage(atlas->pageSide()));
    }
    int span = textureSpan(width);
    int spanHeight = textureSpan(height);
    std::vector<unsigned char> framed =
        atlasTexels(texels.data(), span, spanHeight, width, height, kind);
    atlasCallbacks.fillRegion(atlasPageNames[static_cast<std::size_t>(place.page)], place.x,
                              place.y, place.width, place.height, framed.data());
    // The renderer was given the rectangle with its gutter, but the region kept is the picture
    // alone: a 16 x 16 picture placed as 18 x 18 at (0, 0) is recorded as 16 x 16 at (1, 1).
    place.x += atlasGutter;
    place.y += atlasGutter;
    place.width = width;
    place.height = height;
    atlasRegions[key] = place;
}

// The first request for a tileset packs all its tiles, so whatever tile an animated number
// resolves to later is already there. The opaque and the blended form are separate groups, packed
// only if asked for.
const AtlasRegion* TextureManager::maptileRegion(int tile, int tileset, bool opaque) {
    if (!atlas || !rpg || !fitsKey(tileset)) {
        return nullptr;
    }
    MaptileNode* node = rpg->getMaptile(static_cast<unsigned>(tileset));
    int resolved = node ? node->resolveTile(tile) : -1;
    if (resolved < 0) {
        return nullptr;
    }
    const std::uint64_t kind = Drawable::MAPTILE;
    // 0xFFFF stands where a tile number would, marking the tileset as a whole; tile numbers stay
    // below tileCount and do not reach it.
    if (firstOfGroup(atlasKey(kind, tileset, 0xFFFF, 0, opaque))) {
        for (int t = 0; t < MaptileNode::tileCount; ++t) {
            if (const Maptile* picture = node->getTile(t)) {
                // Index 0 is made clear for the opaque form too; atlasTexels() then sets the alpha
                // to 255 and keeps the colour.
                convertIndexed(*picture, true, nullptr);
                packConverted(atlasKey(kind, tileset, t, 0, opaque), picture->getWidth(),
                              picture->getHeight(),
                              opaque ? AtlasTexels::OPAQUE : AtlasTexels::COLOUR);
            }
        }
    }
    return region(atlasKey(kind, tileset, resolved, 0, opaque));
}

const AtlasRegion* TextureManager::walkaboutRegion(int set, int palette, int direction, int frame) {
    if (!atlas || !rpg || !fitsKey(set) || direction < 0 || direction > 3 || frame < 0 ||
        frame > 1) {
        return nullptr;
    }
    int key = paletteKey(palette);
    // The slot can be one above the palette number, so palette 65535 may need 65536, which no
    // longer fits.
    if (!fitsKey(key)) {
        return nullptr;
    }
    const std::uint64_t kind = Drawable::WALKABOUT;
    // One request packs all eight frames of the set in this palette. The mark 0xFFFF lies outside
    // the frame slots 0 to 7.
    if (firstOfGroup(atlasKey(kind, set, key, 0xFFFF))) {
        for (int d = 0; d < 4; ++d) {
            for (int f = 0; f < 2; ++f) {
                const PaletteGraphics* picture = rpg->getWalkabout(set, d, f);
                if (picture && drawableSize(*picture)) {
                    convertIndexed(*picture, true, rpg->getPalette(palette));
                    packConverted(atlasKey(kind, set, key, d * 2 + f), picture->getWidth(),
                                  picture->getHeight(), AtlasTexels::COLOUR);
                }
            }
        }
    }
    return region(atlasKey(kind, set, key, direction * 2 + frame));
}

const AtlasRegion* TextureManager::enemyRegion(int picture, int palette, int sizeClass) {
    if (!atlas || !rpg || !fitsKey(picture) || !fitsKey(sizeClass)) {
        return nullptr;
    }
    int key = paletteKey(palette);
    if (!fitsKey(key)) {
        return nullptr;
    }
    const std::uint64_t kind = Drawable::ENEMY;
    // An enemy is packed alone, so one key serves both as its group mark and as its region's key;
    // the two are kept in separate containers.
    const std::uint64_t slot = atlasKey(kind, picture, key, sizeClass);
    if (firstOfGroup(slot)) {
        const PaletteGraphics* graphics = rpg->getEnemyGraphics(picture, sizeClass);
        if (graphics && drawableSize(*graphics)) {
            convertIndexed(*graphics, true, rpg->getPalette(palette));
            packConverted(slot, graphics->getWidth(), graphics->getHeight(), AtlasTexels::COLOUR);
        }
    }
    return region(slot);
}

const AtlasRegion* TextureManager::backdropRegion(int backdrop) {
    if (!atlas || !rpg || !fitsKey(backdrop)) {
        return nullptr;
    }
    const std::uint64_t slot = atlasKey(Drawable::BACKDROP, backdrop);
    if (firstOfGroup(slot)) {
        if (const Backdrop* picture = rpg->getBackdrop(backdrop)) {
            // Index 0 stays opaque, as in createBackdrop(). A backdrop too large for a page gets
            // no region.
            convertIndexed(*picture, false, nullptr);
            packConverted(slot, picture->getWidth(), picture->getHeight(), AtlasTexels::COLOUR);
        }
    }
    return region(slot);
}

const AtlasRegion* TextureManager::characterRegion(int code, bool outlined) {
    if (!atlas || !rpg) {
        return nullptr;
    }
    const std::uint64_t kind = Drawable::CHARACTER;
    const Font* font = rpg->getFont();
    // The font is tested first, so while there is none the group is not marked and a later call
    // can still pack it. The first call with a font packs 256 glyphs in two forms, 512 regions.
    if (font && firstOfGroup(atlasKey(kind, 0xFFFF))) {
        for (int c = 0; c < 256; ++c) {
            Character glyph = font->getCharacter(static_cast<unsigned char>(c));
            for (int withOutline = 0; withOutline < 2; ++withOutline) {
                // The side differs between the forms, two more with the outline, so the region's
                // size has to come from this return value.
                int side = convertCharacter(glyph, withOutline != 0);
                packConverted(atlasKey(kind, c, withOutline), side, side,
                              withOutline ? AtlasTexels::COLOUR : AtlasTexels::WHITE_ALPHA);
            }
        }
    }
    // Only the low 8 bits name a glyph.
    return region(
        atlasKey(kind, static_cast<int>(static_cast<unsigned>(code) & 0xFFu), outlined ? 1 : 0));
}

const AtlasRegion* TextureManager::whiteRegion() {
    if (!atlas) {
        return nullptr;
    }
    const std::uint64_t slot = atlasKey(whiteKind, 0);
    if (firstOfGroup(slot)) {
        // The picture is one texel, but textureSpan(1) is 2, so packConverted() reads a 2 x 2
        // texture. Filling all four texels makes the gutter white as well, and no game is needed
        // for it.
        texels.assign(2 * 2 * 4, 255);
        packConverted(slot, 1, 1, AtlasTexels::COLOUR);
    }
    return region(slot);
}
