#pragma once

#include "pictures/drawable.hpp"
#include "ui/renderers/texture_atlas.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class RPG;
struct Color;
struct TuvoPalette;

// Master palette colour `index` of the game; black when the game has no master palette or no
// such colour.
const Color& masterColor(const RPG* rpg, int index);

// The side of a texture that holds `size` pixels: the smallest power of two, counting from 2,
// that is at least `size`.
int textureSpan(int size);

// Turns the game's palette-indexed pictures into RGBA textures on first request and remembers
// each texture name under the picture's key, so later requests are a few array reads.
//
// A request whose numbers name no picture (no such sprite set, enemy picture, tileset, tile,
// backdrop or font) gets 0, "no texture", and leaves the caches as they were.
class TextureManager {
  public:
    // Makes a texture of RGBA texels (rows of `width` texels, first row first) and returns its
    // name. `format` is 0 for an alpha-only texture, 5 for a full RGBA one. A renderer that keeps
    // its textures itself passes a callback bound to itself.
    using CreateTextureCallback =
        std::function<int(unsigned char* pixels, int width, int height, int format)>;

    static constexpr int noTexture = 0;
    static constexpr int emptySlot = -1;

    TextureManager(RPG* rpg, CreateTextureCallback callback);

    // The texture name of a graphic; the trailing integers depend on `type`:
    // WALKABOUT set: palette, direction, frame; ENEMY picture: palette, size class;
    // MAPTILE tile: tileset; BACKDROP backdrop: none; CHARACTER code: outline flag;
    // RESERVED: two numbers, never a texture.
    int create(Drawable::GraphicType type, int index, ...);

    int createWalkabout(int set, int palette, int direction, int frame);
    int createEnemy(int picture, int palette, int sizeClass);
    // Tile numbers 160..255 are animated: resolved against the tileset's patterns first.
    int createMaptile(int tile, int tileset);
    int createBackdrop(int backdrop);
    int createCharacter(int code, bool outlined);

    // Every texture name the caches hold (atlas pages included), for a renderer that releases
    // them.
    std::vector<int> textureNames() const;

    // Atlases: the same pictures packed into shared square pages, so that one texture serves
    // many quads. A page is made by `createPage` (it returns the page's texture name) and filled
    // rectangle by rectangle with RGBA texels by `fillRegion`.
    struct AtlasCallbacks {
        int (*createPage)(int side) = nullptr;
        void (*fillRegion)(int page, int x, int y, int width, int height,
                           const unsigned char* rgba) = nullptr;
    };
    // Turns the atlases on, with pages `side` texels square (at most the renderer's largest
    // texture).
    void useAtlas(AtlasCallbacks callbacks, int side);

    // The atlas place of a picture, or null when the numbers name no picture (or it does not fit
    // a page). The first request for a picture converts the whole group it belongs to: every
    // tile of its tileset, every frame of its sprite set in its palette, every character of the
    // font; an enemy picture or a backdrop on its own. The trailing integers are those of
    // create(); `opaque` asks for the tile as drawn without blending.
    const AtlasRegion* maptileRegion(int tile, int tileset, bool opaque);
    const AtlasRegion* walkaboutRegion(int set, int palette, int direction, int frame);
    const AtlasRegion* enemyRegion(int picture, int palette, int sizeClass);
    const AtlasRegion* backdropRegion(int backdrop);
    // The plain character is white with the glyph's alpha, to be coloured by the quad.
    const AtlasRegion* characterRegion(int code, bool outlined);
    // A white opaque texel, for quads of one colour.
    const AtlasRegion* whiteRegion();
    // The texture name of atlas page `page`.
    int atlasPage(int page) const { return atlasPageNames[static_cast<std::size_t>(page)]; }
    int atlasSide() const { return atlas ? atlas->pageSide() : 0; }

    RPG* rpg;
    CreateTextureCallback createTextureCallback;

    // Every slot holds a texture name, or emptySlot while it has none yet.
    // walkaboutTextures[set][palette key][direction * 2 + frame].
    std::vector<std::vector<std::vector<int>>> walkaboutTextures;
    // enemyTextures[size class][picture][palette key]: the palette is part of the key, so two
    // enemies that share a picture in different palettes keep their own colours.
    std::vector<std::vector<std::vector<int>>> enemyTextures;
    // maptileTextures[tileset][resolved tile].
    std::vector<std::vector<int>> maptileTextures;
    std::vector<int> backdropTextures;
    // characterTextures[code] = (plain, outlined).
    std::vector<std::pair<int, int>> characterTextures;

  private:
    // The cache key of a palette number: number + 1 for a palette the game has, 0 shared by
    // every number that falls back to the default palette (so no number can grow a cache
    // beyond the palettes the game holds).
    int paletteKey(int palette) const;
    int uploadIndexed(const Drawable& picture, bool indexZeroClear,
                      const TuvoPalette* palette = nullptr);
    int uploadCharacter(const Drawable& glyph, bool outlined);
    // Fill `texels` as the picture's own texture holds it: span x span RGBA texels.
    void convertIndexed(const Drawable& picture, bool indexZeroClear, const TuvoPalette* palette);
    // Returns the glyph's side (8 plain, 10 outlined).
    int convertCharacter(const Drawable& glyph, bool outlined);

    // Packs the converted `texels` (a picture of width x height) under `key`.
    void packConverted(std::uint64_t key, int width, int height, AtlasTexels kind);
    const AtlasRegion* region(std::uint64_t key) const;
    // Whether the group under `key` still has to be converted (and marks it converted).
    bool firstOfGroup(std::uint64_t key);

    // Texels of the conversion under way; reused so converting allocates only when it grows.
    std::vector<unsigned char> texels;

    AtlasCallbacks atlasCallbacks;
    std::unique_ptr<AtlasPacker> atlas;
    std::vector<int> atlasPageNames;
    std::unordered_map<std::uint64_t, AtlasRegion> atlasRegions;
    std::unordered_set<std::uint64_t> atlasGroups;
};
