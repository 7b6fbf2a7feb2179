/*
 * Turns a byte buffer into a game database, acts on a State one byte at a time and reports a
 * broken rule as text. generateGame comes first and wants a new RPG, since it appends to its
 * lists; the caller then starts a State on it, feeds the remaining bytes to play and calls
 * brokenInvariant in between. The generators share one ByteSource, so adding or removing a read
 * changes what the later bytes mean. Many ranges reach past what exists, so that the engine also
 * meets missing maps, NPCs and text boxes.
 */
#pragma once

// Games made from a stream of bytes, the key presses and ticks of a window playing them, and
// the invariants the engine keeps whatever it is fed. Shared by the robustness test and the
// engine fuzz target, so it depends on nothing but the engine.

#include "data/rpg.hpp"
#include "engine/state.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace random_game {

// Bytes from a buffer; zeros once it is used up.
class ByteSource {
  public:
    // The buffer is not copied, so it must outlive the source.
    ByteSource(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool empty() const { return position >= size; }
    std::uint8_t byte() { return position < size ? data[position++] : 0; }
    // A number in lo..hi.
    short number(int lo, int hi) { return static_cast<short>(lo + byte() % (hi - lo + 1)); }
    // Once the bytes are used up this is true for any `inEight` above 0, and number() gives `lo`,
    // so counts that start at 0 become 0.
    bool chance(int inEight) { return byte() % 8 < inEight; }
    std::size_t remaining() const { return empty() ? 0 : size - position; }
    const std::uint8_t* current() const { return data + position; }
    // May take the position past the end, which empty(), byte() and remaining() treat as used up;
    // current() can be read from only while bytes remain.
    void skip(std::size_t count) { position += count; }

  private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

// Cells are 0 but for `inEight` in eight, which take a value below `values`.
inline void fillLayer(ByteSource& in, Layer& layer, short width, short height, int inEight,
                      int values) {
    layer.resize(width, height);
    for (std::size_t i = 0; i < layer.cells.size(); ++i) {
        // A cell costs one byte, or two when it is hit, and a hit can still draw 0. `values` must
        // be above 0.
        layer.cells[i] = in.chance(inEight) ? static_cast<unsigned char>(in.byte() % values) : 0;
    }
}

// A tile inside most generated maps, now and then one beyond them.
inline short nearTile(ByteSource& in) {
    return in.chance(7) ? in.number(0, 5) : in.number(-1, 12);
}

// Tag numbers around the small tags, 0, 1 and -1 included, so that conditions both hold and fail.
inline short tagNumber(ByteSource& in) {
    return in.number(-5, 5);
}

inline void generateMap(ByteSource& in, Map& map, int mapCount) {
    // Mostly small maps the party can walk on; now and then one without tiles.
    short width = in.chance(7) ? in.number(1, 9) : 0;
    short height = in.chance(7) ? in.number(1, 9) : 0;
    map.tilemap.base.resize(width, height);
    map.edgeMode = in.number(0, 2);
    // Walls and zones sometimes cover less or more than the map.
    fillLayer(in, map.passability, static_cast<short>(width + in.number(-1, 1)),
              static_cast<short>(height + in.number(-1, 1)), 1, 16);
    // Half the cells draw a zone from 0 to 3, so about three in eight end up in zones 1 to 3.
    fillLayer(in, map.zones, static_cast<short>(width + in.number(-1, 1)),
              static_cast<short>(height + in.number(-1, 1)), 4, 4);

    int npcs = in.number(0, 5);
    for (int i = 0; i < npcs; ++i) {
        auto npc = std::make_unique<NPC>();
        npc->moveType = in.number(0, 9);
        npc->speed = in.number(0, 7);
        // There are at most twelve text boxes, counted from 0, so -1 and 12 never name one.
        npc->textbox = in.number(-1, 12);
        npc->activation = in.number(0, 3);
        npc->tag1 = in.chance(6) ? 0 : tagNumber(in);
        npc->tag2 = in.chance(6) ? 0 : tagNumber(in);
        npc->usable = in.chance(2) ? in.number(-998, -994) : 0; // tags 2..6
        map.npcs.push_back(std::move(npc));
    }
    int placements = in.number(0, 12);
    for (int i = 0; i < placements; ++i) {
        // A slot can be drawn twice; the later placement then replaces the earlier one whole, as
        // all five values are set again.
        unsigned slot = in.chance(7) ? in.number(0, 15) : 299;
        NPCLocation& location = *map.npcLocations[slot];
        // A map has at most five NPCs, so 5 and 6 never have a definition.
        location.setID(in.number(-1, 6));
        location.setX(nearTile(in));
        location.setY(nearTile(in));
        location.setDirection(in.number(-1, 4));
        location.setFrame(in.number(0, 2));
    }
    int doors = in.number(0, 4);
    for (int i = 0; i < doors; ++i) {
        // A door drawn twice takes the new position but keeps its earlier links.
        DoorLocation& door = map.doors[in.byte() % Map::doorCount];
        door.setX(nearTile(in));
        door.setY(nearTile(in));
        door.setEnabled(in.chance(6));
        int links = in.number(0, 2);
        for (int j = 0; j < links; ++j) {
            // Doors end at 99, so the rarer range passes both ends with -2, -1, 100 and 101. The
            // map number does the same with -1 and `mapCount`.
            short destDoor = in.chance(6) ? in.number(0, 4) : in.number(-2, 101);
            door.links.emplace_back(destDoor, in.number(-1, mapCount), 0, 0);
        }
    }
}

// The number of maps is drawn first because door links and the start map depend on it. Text boxes,
// enemies and formations are referred to by fixed ranges, whatever their drawn counts, so some
// references lead nowhere.
inline void generateGame(ByteSource& in, RPG& rpg) {
    int maps = in.number(1, 3);
    for (int i = 0; i < maps; ++i) {
        generateMap(in, *rpg.maps[static_cast<unsigned>(i)], maps);
    }
    int textboxes = in.number(0, 12);
    for (int i = 0; i < textboxes; ++i) {
        auto box = std::make_unique<Textbox>();
        box->jumpConditional = tagNumber(in);
        box->jumpParameter = in.chance(5) ? -1 : in.number(-2, 13);
        box->setTagConditional = tagNumber(in);
        box->setTagParameter1 = tagNumber(in);
        box->setTagParameter2 = tagNumber(in);
        // Condition 0 never holds, so at least five in eight boxes start no battle.
        box->battleConditional = in.chance(5) ? 0 : tagNumber(in);
        box->enemyFormation = in.number(-1, 3);
        box->jumpAfterConditional = tagNumber(in);
        // A box may name itself or an earlier one, so chains can loop.
        box->nextTextbox = in.number(-2, 13);
        box->choiceboxEnabled = in.chance(3);
        box->choiceTag1 = tagNumber(in);
        box->choiceTag2 = tagNumber(in);
        rpg.textboxes.push_back(std::move(box));
    }
    int enemies = in.number(0, 3);
    for (int i = 0; i < enemies; ++i) {
        auto enemy = std::make_unique<Enemy>();
        enemy->picture = in.number(0, 5);
        rpg.enemies.push_back(std::move(enemy));
    }
    int formations = in.number(0, 3);
    for (int i = 0; i < formations; ++i) {
        auto formation = std::make_unique<EnemyFormation>();
        formation->backdrop = in.number(0, 3);
        for (int slot = 0; slot < EnemyFormation::slots; ++slot) {
            // With at most three enemies, 4 never names one.
            formation->enemies[slot] = in.number(-1, 4);
            formation->posX[slot] = in.number(0, 200);
            formation->posY[slot] = in.number(0, 200);
        }
        rpg.formations.push_back(std::move(formation));
    }
    int sets = in.number(0, 4);
    for (int i = 0; i < sets; ++i) {
        auto set = std::make_unique<EnemyFormationSet>();
        // A step in a zone takes this from a countdown that starts at 60 to 99, so 60 uses it up
        // in two steps at most, while 0 and below never lower it.
        set->battleFrequency = in.number(-10, 60);
        for (short& entry : set->formations) {
            entry = in.chance(2) ? in.number(-1, 4) : 0;
        }
        rpg.formationSets.push_back(std::move(set));
    }
    // `maps` is one past the last map: such a game starts with empty grids.
    rpg.general.startMap = in.chance(7) ? in.number(0, maps - 1) : static_cast<short>(maps);
    rpg.general.startX = nearTile(in);
    rpg.general.startY = nearTile(in);
}

// One key press or tick of the window, chosen by `op`, as the window would act on it.
inline void play(State& state, std::uint8_t op) {
    switch (op % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
        if (state.mode == State::MAP) {
            // As 4 divides 12, op % 4 equals op % 12 here: op 14 gives 2, down.
            state.walk(op % 4);
        } else if (state.mode == State::TEXTBOX && op % 2 == 0) {
            state.setMenuItem(state.getMenuItem() == 1 ? 2 : 1);
        }
        break;
    case 4:
        if (state.mode == State::TITLE) {
            state.mode = State::MAP;
        } else if (state.mode == State::BATTLE) {
            state.endBattle();
        } else if (state.mode == State::TEXTBOX) {
            state.useTextbox();
        } else if (state.mode == State::MAP) {
            state.useNPC(NPC::USE_KEY);
        }
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        // Ticks are the commonest event: several map updates in a row finish steps.
        if (state.mode == State::MAP) {
            // op / 64 is 0 to 3, so one to four updates run: op 200 is case 8 and gives four. The
            // mode is not read again between them, so tickMap is also called after an update has
            // opened a text box or a battle.
            for (int i = 0; i <= op / 64; ++i) {
                state.tickMap();
            }
        } else if (state.mode != State::TITLE) {
            state.toggleSelectedColor();
        }
        break;
    case 9:
    case 10:
        if (state.mode == State::MAP && state.rpg) {
            // Going below map 0 stays there; going past the last map returns to 0.
            state.currentMap += op % 12 == 9 ? 1 : -1;
            if (state.currentMap < 0) {
                state.currentMap = 0;
            } else if (!state.rpg->getMap(static_cast<unsigned>(state.currentMap))) {
                state.currentMap = 0;
            }
            // Grids and map size must follow the map number at once. The party keeps its position,
            // which may lie off the new map.
            state.initMap();
            state.cameraPosition = Point2D();
        }
        break;
    default:
        // Only op % 12 == 11 comes here, so op 11 gives -10 and op 251 gives 10; -1, 0 and 1
        // change nothing.
        state.setTag(static_cast<int>(op / 12) - 10);
        break;
    }
}

// What the engine keeps true whatever it plays; an empty text when all hold.
inline std::string brokenInvariant(State& state) {
    switch (state.mode) {
    case State::BATTLE:
    case State::NO_GAME:
    case State::MAP:
    case State::TEXTBOX:
    case State::TITLE:
        break;
    default:
        return "unknown mode";
    }
    // A negative width turns into a huge number in the cast and so fails here too.
    if (state.tileOccupants.size() != static_cast<std::size_t>(state.mapSize.x) ||
        state.tileDoors.size() != static_cast<std::size_t>(state.mapSize.x)) {
        return "grid width differs from the map size";
    }
    const Map* map = state.rpg && state.currentMap >= 0
                         ? state.rpg->getMap(static_cast<unsigned>(state.currentMap))
                         : nullptr;
    // The NPC lookups below use `map` unchecked. After this return it is null only when there are
    // no tiles to visit.
    if (!state.tileOccupants.empty() && !map) {
        return "grids without a current map";
    }
    if (state.tileOccupants.height() != state.mapSize.y ||
        state.tileDoors.height() != state.mapSize.y) {
        return "grid height differs from the map size";
    }
    // The lambdas cannot return from this function, so a finding is kept here while the walk goes
    // on; the last one found is reported.
    std::string broken;
    state.tileDoors.forEach([&](int, int, short door) {
        if (door < -1 || door >= Map::doorCount) {
            broken = "door number out of range";
        }
    });
    int partyEntries = 0;
    std::vector<bool> entered(NPCLocationList::slotCount, false);
    state.tileOccupants.forEach([&](int x, int y, const std::vector<short>& entries) {
        for (short entry : entries) {
            if (entry == State::partyEntry) {
                ++partyEntries;
                continue;
            }
            const NPCLocation* location = entry >= 0 && entry < NPCLocationList::slotCount
                                              ? map->npcLocations.at(static_cast<unsigned>(entry))
                                              : nullptr;
            // The check goes from grid to placements only: a placement off the map or without a
            // definition rightly has no entry.
            if (!location || !map->getNPC(location->getID())) {
                broken = "entry without a placed NPC";
            } else if (location->x != x || location->y != y) {
                broken = "placement and grid disagree";
            } else if (entered[static_cast<std::size_t>(entry)]) {
                broken = "placement entered twice";
            } else {
                entered[static_cast<std::size_t>(entry)] = true;
            }
        }
    });
    if (!broken.empty()) {
        return broken;
    }
    // No entry at all is allowed, since the party can be off the map.
    if (partyEntries > 1) {
        return "party entered twice";
    }
    if (state.trail.size() > State::trailLength) {
        return "trail too long";
    }
    // Instances count from 0, so index 8 would be a ninth enemy.
    if (state.getEnemyInstance(8)) {
        return "more than eight enemies";
    }
    // Tag n is kept at index n - 2, so the largest 16-bit magnitude, 32768, needs 32767 entries.
    if (state.tags.size() > 32767) {
        return "tag array beyond the 16-bit tags";
    }
    return {};
}

} // namespace random_game
