// Loads arbitrary bytes as a game archive, then calls every getter across its range and a little
// beyond, touching what each hands out, so that the sanitizers see any read outside a record.
#include "data/loader.hpp"
#include "data/rpg.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

namespace {

// Keeps the optimiser from dropping the reads.
volatile long sink;

void touch(long value) {
    sink = sink + value;
}

// strlen walks to the terminator, so a text field that was loaded without one is read past its
// end, which is the read the sanitizers are to catch. Null means there is no text and is skipped.
void touchText(const char* text) {
    if (text) {
        touch(static_cast<long>(std::strlen(text)));
    }
}

void touchPicture(const Drawable* picture) {
    if (!picture) {
        return;
    }
    int pixels = picture->getWidth() * picture->getHeight();
    // About 64 probes whatever the size, starting one before the first pixel. A picture of 256
    // pixels has a step of 5 and is read at -1, 4, 9 and so on up to 254.
    for (int i = -1; i <= pixels; i += 1 + pixels / 64) {
        touch(picture->getPixel(i));
    }
    // The stride can step over the last pixel (255 in a picture of 256), so it is read on its own.
    // For an empty picture this asks for pixel -1 again.
    touch(picture->getPixel(pixels - 1));
}

// Cell lookups in and around a grid, sampled when the grid is large.
template <class Lookup> void touchGrid(int width, int height, Lookup lookup) {
    // A width below 32 gives a step of 1 and so every column from -1 to width. A width of 320
    // gives a step of 11: columns -1, 10, 21 and so on up to 318.
    int stepX = 1 + width / 32;
    int stepY = 1 + height / 32;
    for (int y = -1; y <= height; y += stepY) {
        for (int x = -1; x <= width; x += stepX) {
            touch(lookup(x, y));
        }
    }
    // The last cell inside and the first one diagonally outside are where a wrong bound shows
    // first, and a stride above 1 may miss both.
    touch(lookup(width - 1, height - 1));
    touch(lookup(width, height));
}

void touchMap(const Map& map) {
    touchText(map.name);
    touch(map.getTileset() + map.getEdgeMode() + map.getDefaultTile() + map.getFootOffset() +
          map.getDrawOrder());
    const Tilemap& tiles = map.tilemap;
    // Goes beyond the layers at both ends: with two upper layers it asks for -1 to 3.
    for (int layer = -1; layer <= tiles.getUpperLayerCount() + 1; ++layer) {
        touchGrid(tiles.getWidth(), tiles.getHeight(),
                  [&](int x, int y) { return tiles.getTile(x, y, layer); });
    }
    for (const Layer* layer : {&map.passability, &map.zones}) {
        touchGrid(layer->getWidth(), layer->getHeight(),
                  [&](int x, int y) { return layer->getTile(x, y); });
    }
    for (int i = -1; i <= static_cast<int>(map.npcs.size()); ++i) {
        if (const NPC* npc = map.getNPC(i)) {
            touch(npc->getPicture() + npc->getPalette() + npc->getMoveType() + npc->getSpeed() +
                  npc->getTextbox() + npc->getActivationType() + npc->getTag1() + npc->getTag2() +
                  npc->getUsable());
        }
    }
    // The index is unsigned, so this loop probes only past the end, by one; the NPC loop above
    // also tries -1.
    for (unsigned i = 0; i <= map.npcLocations.size(); ++i) {
        if (const NPCLocation* placement = map.npcLocations.at(i)) {
            touch(placement->x + placement->y + placement->direction + placement->frame);
            // The ID comes from the archive and may name an NPC the map does not have. Only the
            // lookup is exercised, and null is a fair answer.
            touch(map.getNPC(placement->getID()) != nullptr);
        }
    }
    for (int d = -1; d <= Map::doorCount; ++d) {
        if (const DoorLocation* door = map.getDoor(d)) {
            touch(door->getPixelPosition().getX() + door->isEnabled());
            for (const DoorLink& link : door->links) {
                touch(link.destDoor + link.destMap);
            }
        }
    }
}

// Not const, since the animation patterns are updated in place.
void touchTileset(MaptileNode& tileset) {
    for (int t = -1; t <= MaptileNode::tileCount; ++t) {
        touchPicture(tileset.getTile(t));
    }
    for (int v = -1; v <= 256; ++v) {
        // One value to either side of what a byte can hold.
        touch(tileset.resolveTile(v));
    }
    for (auto& pattern : tileset.animations) {
        for (int tick = 0; tick < 12; ++tick) {
            // The update comes before each read, so the tile is asked for after each of the twelve
            // ticks.
            pattern.update();
            touch(pattern.getTile());
        }
    }
}

void touchTextbox(const Textbox& box) {
    // One index range serves four getters, whatever the length of the list behind each, so each of
    // them has to cope with an index outside its list.
    for (int n = -1; n <= 9; ++n) {
        touchText(box.getLine(n));
        touchText(box.getChoice(n));
        touch(box.getSetTagParameter(n) + box.getChoiceTag(n));
    }
    touch(box.getTextColor() + box.getBoxBodyColor() + box.getBorderColor() + box.getBackdrop() +
          box.getJumpConditional() + box.getJumpParameter() + box.getSetTagConditional() +
          box.getBattleConditional() + box.getEnemyFormation() + box.getJumpAfterConditional() +
          box.getNextTextbox() + box.getPosition().getY() + box.getHeight() + box.boxEnabled() +
          box.isTranslucent());
}

// Calls `get` for two indexes beyond each end: three records give -2 to 4, none gives -2 to 1. A
// null answer means no record and skips `use`. `T` must be named by the caller, as it cannot be
// deduced from `get`.
template <class T, class Get, class Use> void acrossRange(std::size_t count, Get get, Use use) {
    // Without the cast, -2 would be compared as a huge unsigned number and the loop would not run
    // at all.
    for (int i = -2; i <= static_cast<int>(count) + 1; ++i) {
        if (T* record = get(i)) {
            use(*record);
        }
    }
}

void exercise(RPG& rpg) {
    for (unsigned i = 0; i <= rpg.maps.getSize(); ++i) {
        if (const Map* map = rpg.getMap(i)) {
            touchMap(*map);
        }
    }
    // The value -1 turns into when it is passed as an unsigned map number.
    touch(rpg.getMap(0xFFFFFFFFu) != nullptr);
    for (unsigned i = 0; i <= rpg.tilesets.size(); ++i) {
        if (MaptileNode* tileset = rpg.getMaptile(i)) {
            touchTileset(*tileset);
        }
    }
    acrossRange<Hero>(
        rpg.heroes.size(), [&](int i) { return rpg.getHero(i); },
        [](Hero& hero) {
            touchText(hero.name.data());
            for (auto& list : hero.spells) {
                touchText(list.getName());
            }
            touch(hero.getWalkaboutSprite() + hero.getWalkaboutPalette());
        });
    acrossRange<Enemy>(
        rpg.enemies.size(), [&](int i) { return rpg.getEnemy(i); },
        [&](Enemy& enemy) {
            touchText(enemy.name.data());
            // Picture and size are whatever the enemy's record holds, so the lookup may find
            // nothing; touchPicture takes the null.
            touchPicture(rpg.getEnemyGraphics(enemy.getPicture(), enemy.getSize()));
            // The result is used without a null test, here and in the palette loop below:
            // getPalette has to hand out a palette for any number, in range or not.
            touch(rpg.getPalette(enemy.getPalette())->operator[](15));
        });
    acrossRange<EnemyFormation>(
        rpg.formations.size(), [&](int i) { return rpg.getEnemyFormation(i); },
        [&](EnemyFormation& formation) {
            for (int slot = 0; slot < 8; ++slot) {
                touch(formation.getEnemy(slot) + formation.getPosX(slot) + formation.getPosY(slot));
            }
            touch(rpg.getBackdrop(formation.getBackdrop()) != nullptr);
        });
    acrossRange<EnemyFormationSet>(
        rpg.formationSets.size(), [&](int i) { return rpg.getEnemyFormationSet(i); },
        [](EnemyFormationSet& set) {
            touch(set.getBattleFrequency() + set.getRandomBattleFormation());
        });
    acrossRange<Backdrop>(
        rpg.backdrops.size(), [&](int i) { return rpg.getBackdrop(i); },
        [](Backdrop& backdrop) { touchPicture(&backdrop); });
    acrossRange<Textbox>(
        rpg.textboxes.size(), [&](int i) { return rpg.getTextbox(i); }, touchTextbox);
    for (int size = -1; size <= 3; ++size) {
        // The longest of the three lists sets the range for every size, so the shorter lists are
        // also asked for indexes well past their ends. Sizes -1 to 3 take in values outside the
        // three kinds as well.
        std::size_t most = std::max({rpg.smallEnemyGraphics.size(), rpg.mediumEnemyGraphics.size(),
                                     rpg.largeEnemyGraphics.size()});
        acrossRange<PaletteGraphics>(
            most, [&](int i) { return rpg.getEnemyGraphics(i, size); },
            [](PaletteGraphics& picture) { touchPicture(&picture); });
    }
    for (int p = -2; p <= static_cast<int>(rpg.palettes.size()) + 1; ++p) {
        const TuvoPalette& palette = *rpg.getPalette(p);
        // One entry before and one after the sixteen of a palette.
        for (int e = -1; e <= 16; ++e) {
            touch(palette[e]);
        }
    }
    for (int sprite = -1; sprite <= static_cast<int>(rpg.walkabouts.size()); ++sprite) {
        // Each sprite number, in range or not, gets 6 directions by 4 frames, 24 lookups, with the
        // outermost values of both out of range.
        for (int direction = -1; direction <= 4; ++direction) {
            for (int frame = -1; frame <= 2; ++frame) {
                touchPicture(rpg.getWalkabout(sprite, direction, frame));
            }
        }
    }
    if (const Font* font = rpg.getFont()) {
        for (int code = 0; code < 256; ++code) {
            touchPicture(&font->characters[static_cast<std::size_t>(code)]);
        }
    }
    if (const MasterPalette* master = rpg.getMasterPalette()) {
        // The index operator has to return a colour for -1 and 256 too, since `red` is read from
        // its result at once.
        for (int c = -1; c <= 256; ++c) {
            touch((*master)[c].red);
        }
    }
    if (rpg.archinym) {
        touchText(rpg.archinym->firstLine.data());
        touchText(rpg.archinym->secondLine.data());
    }
    if (rpg.browse) {
        touchText(rpg.browse->firstText.data());
        touchText(rpg.browse->secondText.data());
    }
    // From here on the lists are walked directly and not through getters, so no index goes out of
    // range; what is tested is that each text ends inside its field.
    for (const auto& tag : rpg.tags) {
        touchText(tag->getName());
    }
    for (const auto& item : rpg.items) {
        touchText(item->name.data());
        touchText(item->description.data());
    }
    for (const auto& shop : rpg.shops) {
        touchText(shop->name.data());
    }
    for (const auto& vehicle : rpg.vehicles) {
        touchText(vehicle->name.data());
    }
    touch(rpg.getTitleBackdrop() + rpg.getStartMap() + rpg.getStartPoint().getX());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Unknown lumps print a line each; the fuzzer has no use for them.
    if (!std::freopen("/dev/null", "w", stdout)) {
        return 0;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new lump and a new game for each input, so no record of one input is left for the next.
    // The lump is declared first and so is destroyed after the game that was loaded from it.
    Lump lump = Lump::fromBytes(std::span<const unsigned char>(data, size));
    RPG rpg;
    loadArchive(lump, rpg, nullptr);
    exercise(rpg);
    return 0;
}
