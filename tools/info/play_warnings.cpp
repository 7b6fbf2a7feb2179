/*
 * Finds things in a loaded RPG that load but do not work as intended in play. Constructing a
 * PlayChecker first gathers the record uses; run() then settles the start map, walks the maps for
 * their placements, NPCs, doors and animated tiles, and finally compares the record tables and
 * tags with the gathered uses. The checks share those uses, the start map pointer and one warning
 * list, which is handed over at the end. Numbers that name nothing are skipped along the way,
 * because checkReferences is the one that reports them.
 */
#include "play_warnings.hpp"

#include "data/record_uses.hpp"
#include "data/rpg.hpp"
#include "problem_list.hpp"
#include "world/map_exits.hpp"
#include "world/npc_presence.hpp"

#include <algorithm>
#include <map>
#include <string>

namespace {

std::string str(long long n) {
    return std::to_string(n);
}

std::string tile(long long x, long long y) {
    return "(" + str(x) + ", " + str(y) + ")";
}

// Callers test this before walledIn, so that walledIn is asked only about tiles on the map.
bool inside(const Map& map, int x, int y) {
    return x >= 0 && y >= 0 && x < map.tilemap.getWidth() && y < map.tilemap.getHeight();
}

class PlayChecker {
  public:
    explicit PlayChecker(const RPG& rpg) : rpg(rpg), uses(findRecordUses(rpg)) {}

    std::vector<Problem> run() {
        const GeneralData& general = rpg.general;
        // Stays null when the start map number is out of range. The start checks are then skipped,
        // and no map in checkMap equals it.
        start =
            general.startMap >= 0 && static_cast<unsigned>(general.startMap) < rpg.maps.getSize()
                ? rpg.maps.at(static_cast<unsigned>(general.startMap))
                : nullptr;
        if (start && inside(*start, general.startX, general.startY) &&
            walledIn(*start, general.startX, general.startY)) {
            report("start-walled-in", "general data",
                   "the start tile " + tile(general.startX, general.startY) +
                       " is walled in on every side: the party cannot move");
        }
        for (unsigned i = 0; i < rpg.maps.getSize(); ++i) {
            if (const Map* map = rpg.maps.at(i)) {
                checkMap(i, *map);
            }
        }
        // Counting starts at 1 because an NPC with text box number 0 has no text box, so box 0 is
        // not expected to be used.
        unused("textbox-unused", "text box", rpg.textboxes.size(), uses.shownBoxes, 1,
               "no NPC, jump or next box shows it");
        unused("formation-unused", "formation", rpg.formations.size(), uses.foughtFormations, 0,
               "no formation set or text box names it");
        unused("formation-set-unused", "formation set", rpg.formationSets.size(),
               uses.usedFormationSets, 0, "no battle zone names it");
        unused("backdrop-unused", "backdrop", rpg.backdrops.size(), uses.backdrops, 0,
               "it is not the title's, and no formation or text box names it");
        unused("walkabout-unused", "walkabout sprite set", rpg.walkabouts.size(), uses.walkabouts,
               0, "no hero or NPC names it");
        unused("palette-unused", "palette", rpg.palettes.size(), uses.palettes, 0,
               "no hero, NPC or enemy names it");
        unused("enemy-unused", "enemy", rpg.enemies.size(), uses.enemies, 0,
               "no formation names it");
        // Tags 0 and 1 are left out, just as checkConditions looks up only conditions from 2 on.
        for (std::size_t t = 2; t < rpg.tags.size(); ++t) {
            int tag = static_cast<int>(t);
            bool tested = uses.testedTags.count(tag) > 0;
            bool set = uses.setTags.count(tag) > 0;
            // Only a mismatch is worth a warning: a tag both set and tested works, and one that is
            // neither is simply not in use.
            if (tested != set) {
                report(tested ? "tag-never-set" : "tag-never-tested", "tag " + str(tag),
                       tested ? "a condition tests it, but nothing sets or clears it"
                              : "it is set or cleared, but no condition tests it");
            }
        }
        return warnings.take();
    }

  private:
    void report(const char* kind, std::string where, std::string message) {
        warnings.add({kind, std::move(where), std::move(message)});
    }

    // `first` is the lowest number looked at and `count` the end: with 12 records and first 1,
    // numbers 1 to 11 are looked up in `used`.
    void unused(const char* kind, const std::string& what, std::size_t count,
                const std::set<int>& used, std::size_t first, const std::string& why) {
        for (std::size_t i = first; i < count; ++i) {
            if (!used.count(static_cast<int>(i))) {
                report(kind, what + " " + str(static_cast<long long>(i)), "never used: " + why);
            }
        }
    }

    void checkMap(unsigned number, const Map& map) {
        const std::string place = "map " + str(number);
        // Marks the NPC definitions that some placement names, for the loop over the definitions
        // below.
        std::vector<bool> placed(map.npcs.size());
        const auto& locations = map.npcLocations.locations;
        for (std::size_t i = 0; i < locations.size(); ++i) {
            const NPCLocation& at = *locations[i];
            short id = at.getID();
            // A slot skipped here does not mark its definition either, so an NPC whose only
            // placements have a negative y is reported as npc-unplaced.
            if (id < 0 || static_cast<std::size_t>(id) >= map.npcs.size() || at.y < 0) {
                continue;
            }
            placed[static_cast<std::size_t>(id)] = true;
            const std::string where = place + " placement " + str(static_cast<long long>(i));
            int type = map.npcs[static_cast<std::size_t>(id)]->getMoveType();
            // Move types 1 to 5 are the ones treated as moving; an NPC of another type may stand
            // walled in without a warning.
            if (type >= 1 && type <= 5 && inside(map, at.x, at.y) && walledIn(map, at.x, at.y)) {
                report("npc-walled-in", where,
                       "the NPC is meant to move, but " + tile(at.x, at.y) +
                           " is walled in on every side");
            }
            if (type >= 1 && type <= 5 && map.npcs[static_cast<std::size_t>(id)]->getSpeed() == 0) {
                report("npc-speed-0", where,
                       "the NPC is meant to move, but its speed is 0: it jumps a whole tile every "
                       "map update");
            }
            // Compares map addresses rather than numbers, so `start` must keep pointing at the map
            // that rpg.maps gave, not at a copy.
            if (start == &map && at.x == rpg.general.startX && at.y == rpg.general.startY) {
                report("npc-on-start", where, "the NPC stands on the start tile");
            }
        }
        for (std::size_t n = 0; n < map.npcs.size(); ++n) {
            const NPC& npc = *map.npcs[n];
            const std::string where = place + " NPC " + str(static_cast<long long>(n));
            if (!placed[n]) {
                report("npc-unplaced", where, "no placement names this NPC definition");
            }
            // From here on the checks concern the definition itself, so they run even when nothing
            // places it.
            checkConditions(npc, where);
            if (npc.getTextbox() > 0 && npc.getActivationType() == NPC::INERT) {
                report("npc-inert-box", where,
                       "the NPC is inert, so its text box " + str(npc.getTextbox()) +
                           " is never shown");
            }
        }
        checkDoors(number, map, place);
        checkAnimations(map, place);
    }

    void checkConditions(const NPC& npc, const std::string& where) {
        const int first = npc.getTag1();
        const int second = npc.getTag2();
        if (conditionsCanDiffer(npc)) {
            report("npc-two-conditions", where,
                   "its tag conditions " + str(first) + " and " + str(second) +
                       " differ: it is shown only while both hold, but it stands in the way "
                       "while either holds, so while only one holds it is an invisible wall");
        }
        for (int condition : {first, second}) {
            // Conditions below 2 are not looked up. The lookup uses turnedOn and not setTags,
            // which also covers tags that are only cleared. One tag that is never on is enough to
            // keep the NPC hidden, so the loop stops at the first and gives one warning per NPC.
            if (condition >= 2 && !uses.turnedOn.count(condition)) {
                report("npc-never-shown", where,
                       "it is never shown: it needs tag " + str(condition) +
                           ", which nothing sets");
                break;
            }
        }
    }

    void checkDoors(unsigned number, const Map& map, const std::string& place) {
        // Keeps the first door found on each tile. try_emplace does not replace it, so doors 3, 5
        // and 9 on one tile give two warnings, both naming door 3.
        std::map<std::pair<int, int>, int> doorAt;
        for (int d = 0; d < Map::doorCount; ++d) {
            const DoorLocation& door = map.doors[d];
            if (!door.isEnabled() || !inside(map, door.getX(), door.getY())) {
                continue;
            }
            const std::string where = place + " door " + str(d);
            auto [it, added] = doorAt.try_emplace({door.getX(), door.getY()}, d);
            if (!added) {
                report("doors-same-tile", where,
                       "door " + str(it->second) + " stands on the same tile " +
                           tile(door.getX(), door.getY()) + ": only one of them can be used");
            }
            // Comes after the shared-tile test, so a door without links still counts as standing
            // on its tile.
            if (door.links.empty()) {
                continue;
            }
            // Only the first link is followed here, whereas checkReferences goes through all links
            // of a door.
            const DoorLink& link = door.links.front();
            if (link.destMap == static_cast<short>(number) && link.destDoor == d) {
                report("door-to-itself", where,
                       "the door leads to itself: stepping on it does nothing");
                continue;
            }
            const Map* destinationMap =
                link.destMap < 0 ? nullptr : rpg.maps.at(static_cast<unsigned>(link.destMap));
            // Keeps the doors[] access below in range; checkReferences reports such links as
            // door-map or door-door.
            if (!destinationMap || link.destDoor < 0 || link.destDoor >= Map::doorCount) {
                continue;
            }
            const Map& destination = *destinationMap;
            // Whether the arrival door is enabled is not asked: it matters here only as the tile
            // where the party lands.
            const DoorLocation& arrival = destination.doors[link.destDoor];
            if (link.destMap != static_cast<short>(number) && !leadsTo(destination, number)) {
                report("door-one-way", where,
                       "the door leads to map " + str(link.destMap) +
                           ", which has no door back to map " + str(number));
            }
            // A door onto a tile outside its map is a problem (door-outside-map).
            if (inside(destination, arrival.getX(), arrival.getY()) &&
                walledIn(destination, arrival.getX(), arrival.getY())) {
                report("door-walled-in", where + " link 0",
                       "the door leads to a tile walled in on every side: the party cannot move "
                       "after arriving");
            }
        }
    }

    // Tiles 160..207 follow pattern 1, 208..255 pattern 2: a pattern that never changes its
    // tile shows them still.
    void checkAnimations(const Map& map, const std::string& place) {
        const Tilemap& tiles = map.tilemap;
        if (map.getTileset() < 0) {
            return;
        }
        const MaptileNode* tileset = rpg.tilesets.at(static_cast<unsigned>(map.getTileset()));
        if (!tileset) {
            return;
        }
        // One flag per pattern: tile value 207 sets the first, 208 the second. This local array
        // hides the member `uses` for the rest of the method.
        bool uses[2] = {false, false};
        // Only the ground, middle and overhead layers are drawn.
        for (int layer = 0; layer <= std::min(tiles.getUpperLayerCount(), 2); ++layer) {
            for (int y = 0; y < tiles.getHeight(); ++y) {
                for (int x = 0; x < tiles.getWidth(); ++x) {
                    int value = tiles.getTile(x, y, layer);
                    if (value >= 160 && value <= 255) {
                        uses[value < 208 ? 0 : 1] = true;
                    }
                }
            }
        }
        // Each pattern is reported at most once per map, however many tiles use it.
        for (int k = 0; k < 2; ++k) {
            if (uses[k] && !moves(tileset->animations[static_cast<std::size_t>(k)])) {
                report("animation-still", place,
                       "animated tiles of pattern " + str(k + 1) +
                           " never move: the pattern has "
                           "no operation that changes its tile");
            }
        }
    }

    // Reads operations and operands in pairs by index, so operands must be at least as long. One
    // pair with a code from 1 to 4 and an operand other than 0 is enough; code 2 with operand 0
    // counts as still. The order in which the operations would run is not followed.
    static bool moves(const TileAnimationPattern& pattern) {
        for (std::size_t i = 0; i < pattern.operations.size(); ++i) {
            int code = pattern.operations[i];
            if (code >= 1 && code <= 4 && pattern.operands[i] != 0) {
                return true;
            }
        }
        return false;
    }

    // Held by reference, so the RPG must outlive the checker.
    const RPG& rpg;
    RecordUses uses;
    // Set by run() before checkMap reads it.
    const Map* start = nullptr;
    ProblemList warnings;
};

} // namespace

std::vector<Problem> checkPlay(const RPG& rpg) {
    return PlayChecker(rpg).run();
}
