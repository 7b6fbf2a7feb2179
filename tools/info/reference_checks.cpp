/*
 * Reports numbers in a loaded RPG that name a record, map, door or tile that is not there, as well
 * as a missing master palette or font. run() goes from the general data and the party through the
 * maps to formation sets, formations, enemies and text boxes, and the problems are collected in
 * that order. Each method knows which values mean none and which are stored one higher than the
 * record they name; it then asks exists() and usually words the finding with missing(). A finding
 * in one record does not stop the checks of the next.
 */
#include "reference_checks.hpp"

#include "data/rpg.hpp"
#include "problem_list.hpp"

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

// "text box 40 does not exist (12 text boxes)"
std::string missing(const std::string& what, long long number, std::size_t count,
                    const std::string& plural) {
    return what + " " + str(number) + " does not exist (" + str(static_cast<long long>(count)) +
           " " + plural + ")";
}

bool inside(long long x, long long y, const Tilemap& tilemap) {
    return x >= 0 && y >= 0 && x < tilemap.getWidth() && y < tilemap.getHeight();
}

// Record numbers run from 0 to count - 1: with 12 records, 11 exists while 12 and -1 do not. A
// caller that allows an empty value must test for it first, since a negative number fails here.
bool exists(long long number, std::size_t count) {
    return number >= 0 && static_cast<unsigned long long>(number) < count;
}

// A tag condition of 0 never holds, so what it guards is never used.
bool mayHold(int condition) {
    return condition != 0;
}

class ReferenceChecker {
  public:
    explicit ReferenceChecker(const RPG& rpg) : rpg(rpg) {}

    std::vector<Problem> run() {
        checkGeneral();
        checkParty();
        for (unsigned i = 0; i < rpg.maps.getSize(); ++i) {
            if (const Map* map = rpg.maps.at(i)) {
                checkMap(i, *map);
            }
        }
        for (std::size_t i = 0; i < rpg.formationSets.size(); ++i) {
            checkFormationSet(i, *rpg.formationSets[i]);
        }
        for (std::size_t i = 0; i < rpg.formations.size(); ++i) {
            checkFormation(i, *rpg.formations[i]);
        }
        for (std::size_t i = 0; i < rpg.enemies.size(); ++i) {
            checkEnemy(i, *rpg.enemies[i]);
        }
        for (std::size_t i = 0; i < rpg.textboxes.size(); ++i) {
            checkTextbox(i, *rpg.textboxes[i]);
        }
        return problems.take();
    }

  private:
    // Null for a number out of range, negative ones included, so callers need only one test. The
    // range is checked before the cast, which would turn -1 into a huge unsigned number.
    const Map* mapNumbered(long long number) const {
        return exists(number, rpg.maps.getSize()) ? rpg.maps.at(static_cast<unsigned>(number))
                                                  : nullptr;
    }

    void report(const char* kind, std::string where, std::string message) {
        problems.add({kind, std::move(where), std::move(message)});
    }

    // The caller passes the kind, so one test serves both heroes and NPCs while each keeps its own
    // identifier in the report.
    void checkWalkabout(const char* kind, const std::string& where, int picture) {
        if (!exists(picture, rpg.walkabouts.size())) {
            report(kind, where,
                   missing("walkabout set", picture, rpg.walkabouts.size(), "walkabout sets"));
        }
    }

    void checkPalette(const char* kind, const std::string& where, int palette) {
        if (!exists(palette, rpg.palettes.size())) {
            report(kind, where, missing("palette", palette, rpg.palettes.size(), "palettes"));
        }
    }

    void checkTextboxNumber(const char* kind, const std::string& where, const std::string& what,
                            int number) {
        if (!exists(number, rpg.textboxes.size())) {
            report(kind, where, missing(what, number, rpg.textboxes.size(), "text boxes"));
        }
    }

    void checkBackdrop(const char* kind, const std::string& where, const std::string& what,
                       int number) {
        if (!exists(number, rpg.backdrops.size())) {
            report(kind, where, missing(what, number, rpg.backdrops.size(), "backdrops"));
        }
    }

    void checkGeneral() {
        const GeneralData& general = rpg.general;
        const std::string where = "general data";
        // The start tile can only be measured against a map that exists, so a bad start map gives
        // one problem here, not two.
        const Map* start = mapNumbered(general.startMap);
        if (!start) {
            report("start-map", where,
                   missing("start map", general.startMap, rpg.maps.getSize(), "maps"));
        } else if (!inside(general.startX, general.startY, start->tilemap)) {
            report("start-tile", where,
                   "start tile " + tile(general.startX, general.startY) + " lies outside map " +
                       str(general.startMap) + " (" + str(start->tilemap.getWidth()) + "x" +
                       str(start->tilemap.getHeight()) + ")");
        }
        checkBackdrop("title-backdrop", where, "title backdrop", general.titleBackdrop);
        if (!rpg.masterPalette) {
            report("no-master-palette", "archive",
                   "there is no master palette lump, so no picture has its colours");
        }
        // A missing font is reported only when there are text boxes to write with it.
        if (!rpg.font && !rpg.textboxes.empty()) {
            report("no-font", "archive", "there are text boxes but no font lump to write them");
        }
    }

    // The party is drawn with hero 0's walkabout.
    void checkParty() {
        // Without the return in this branch, heroes[0] below would read from an empty list.
        if (rpg.heroes.empty()) {
            report("hero-walkabout", "hero 0",
                   "there are no heroes, so the party has no walkabout");
            return;
        }
        const Hero& hero = *rpg.heroes[0];
        checkWalkabout("hero-walkabout", "hero 0", hero.getWalkaboutSprite());
        checkPalette("hero-palette", "hero 0", hero.getWalkaboutPalette());
    }

    void checkMap(unsigned number, const Map& map) {
        const std::string place = "map " + str(number);
        const Tilemap& tiles = map.tilemap;
        // A map without tiles has nothing to draw, so its tileset number is not questioned.
        if (tiles.getWidth() > 0 && tiles.getHeight() > 0 &&
            !exists(map.getTileset(), rpg.tilesets.size())) {
            report("map-tileset", place,
                   missing("tileset", map.getTileset(), rpg.tilesets.size(), "tilesets"));
        }
        for (std::size_t i = 0; i < map.npcs.size(); ++i) {
            checkNPC(place + " NPC " + str(static_cast<long long>(i)), *map.npcs[i]);
        }
        const auto& locations = map.npcLocations.locations;
        for (std::size_t i = 0; i < locations.size(); ++i) {
            short id = locations[i]->getID();
            // A negative number marks a slot that places no NPC, so only numbers past the last
            // definition are reported.
            if (id >= 0 && !exists(id, map.npcs.size())) {
                report("placement-npc", place + " placement " + str(static_cast<long long>(i)),
                       missing("NPC", id, map.npcs.size(), "NPC definitions"));
            }
        }
        for (int d = 0; d < Map::doorCount; ++d) {
            const DoorLocation& door = map.doors[d];
            if (!door.isEnabled()) {
                continue;
            }
            // Every link of an enabled door is checked, and its index goes into the place so that
            // findings on one door can be told apart.
            for (std::size_t k = 0; k < door.links.size(); ++k) {
                checkDoorLink(place + " door " + str(d) + " link " + str(static_cast<long long>(k)),
                              door.links[k]);
            }
        }
        checkZones(place, map);
    }

    void checkNPC(const std::string& where, const NPC& npc) {
        checkWalkabout("npc-picture", where, npc.getPicture());
        checkPalette("npc-palette", where, npc.getPalette());
        // 0 means no text box. Any other number is looked up, so a negative one is reported as
        // missing.
        if (npc.getTextbox() != 0) {
            checkTextboxNumber("npc-textbox", where, "text box", npc.getTextbox());
        }
    }

    // The tests build on each other: the door number is looked up in the map found first, and the
    // door's tile is measured against that map. Each early return keeps the next step from using
    // something that is not there, so a link gives at most one problem.
    void checkDoorLink(const std::string& where, const DoorLink& link) {
        const Map* destinationMap = mapNumbered(link.destMap);
        if (!destinationMap) {
            report("door-map", where,
                   missing("destination map", link.destMap, rpg.maps.getSize(), "maps"));
            return;
        }
        const Map& destination = *destinationMap;
        // Guards the doors[] access below. The message spells out 0 to 99, so it has to follow any
        // change to Map::doorCount.
        if (!exists(link.destDoor, Map::doorCount)) {
            report("door-door", where,
                   "destination door " + str(link.destDoor) + " of map " + str(link.destMap) +
                       " is not a door number (0 to 99)");
            return;
        }
        const DoorLocation& door = destination.doors[link.destDoor];
        if (!inside(door.getX(), door.getY(), destination.tilemap)) {
            report("door-outside-map", where,
                   "destination door " + str(link.destDoor) + " of map " + str(link.destMap) +
                       " stands at " + tile(door.getX(), door.getY()) + ", outside the map (" +
                       str(destination.tilemap.getWidth()) + "x" +
                       str(destination.tilemap.getHeight()) + ")");
        }
    }

    // One problem per zone value that names no formation set, with where it first occurs.
    void checkZones(const std::string& place, const Map& map) {
        struct Use {
            long long tiles = 0;
            int firstX = 0;
            int firstY = 0;
        };
        std::map<int, Use> unknown;
        const Layer& zones = map.zones;
        // The zone layer and the tilemap may differ in size. Only cells that both have are looked
        // at, so zones beyond the map's edge raise no problem.
        int width = std::min<int>(zones.getWidth(), map.tilemap.getWidth());
        int height = std::min<int>(zones.getHeight(), map.tilemap.getHeight());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int value = zones.getTile(x, y);
                // Zone values are one higher than the set they name, and 0 means no zone. With 4
                // sets, numbered 0 to 3, zone 4 names set 3 and passes; zone 5 names set 4 and is
                // reported.
                if (value == 0 || exists(value - 1, rpg.formationSets.size())) {
                    continue;
                }
                Use& use = unknown[value];
                // The count is 0 only at the first tile with this value. The scan runs row by row,
                // so that is the leftmost such tile in the topmost row that has one.
                if (use.tiles++ == 0) {
                    use.firstX = x;
                    use.firstY = y;
                }
            }
        }
        for (const auto& [value, use] : unknown) {
            report("zone-formation-set", place + " zones",
                   missing("formation set", value - 1, rpg.formationSets.size(), "formation sets") +
                       ": zone " + str(value) + " on " + str(use.tiles) + " tiles, first at " +
                       tile(use.firstX, use.firstY));
        }
    }

    void checkFormationSet(std::size_t number, const EnemyFormationSet& set) {
        for (int j = 0; j < EnemyFormationSet::entries; ++j) {
            // Entries are stored one higher than the formation they name: 3 names formation 2, and
            // 0 becomes -1, an unused entry.
            int formation = set.formations[j] - 1;
            if (formation >= 0 && !exists(formation, rpg.formations.size())) {
                report("formation-set-formation",
                       "formation set " + str(static_cast<long long>(number)) + " entry " + str(j),
                       missing("formation", formation, rpg.formations.size(), "formations"));
            }
        }
    }

    void checkFormation(std::size_t number, const EnemyFormation& formation) {
        const std::string place = "formation " + str(static_cast<long long>(number));
        for (int i = 0; i < EnemyFormation::slots; ++i) {
            int enemy = formation.getEnemy(i);
            // getEnemy gives a number that is compared without an offset; a negative one is an
            // empty slot.
            if (enemy >= 0 && !exists(enemy, rpg.enemies.size())) {
                report("formation-enemy", place + " slot " + str(i),
                       missing("enemy", enemy, rpg.enemies.size(), "enemies"));
            }
        }
        checkBackdrop("formation-backdrop", place, "backdrop", formation.getBackdrop());
    }

    void checkEnemy(std::size_t number, const Enemy& enemy) {
        const std::string place = "enemy " + str(static_cast<long long>(number));
        static const char* const classes[] = {"small", "medium", "large"};
        const std::size_t counts[] = {rpg.smallEnemyGraphics.size(), rpg.mediumEnemyGraphics.size(),
                                      rpg.largeEnemyGraphics.size()};
        int size = enemy.getSize();
        // Tested first because size is the index into counts and classes. Each class has its own
        // picture table: with 10 small and 4 large pictures, picture 6 exists for size 0 but not
        // for size 2.
        if (size < 0 || size > 2) {
            report("enemy-picture", place, "size class " + str(size) + " is not 0, 1 or 2");
        } else if (!exists(enemy.getPicture(), counts[size])) {
            std::string kind = std::string(classes[size]) + " enemy picture";
            report("enemy-picture", place,
                   missing(kind, enemy.getPicture(), counts[size], kind + "s"));
        }
        checkPalette("enemy-palette", place, enemy.getPalette());
    }

    void checkTextbox(std::size_t number, const Textbox& box) {
        const std::string place = "text box " + str(static_cast<long long>(number));
        // A negative target is passed over, and so is one whose condition can never hold. The next
        // text box below follows the same rule.
        if (box.getJumpParameter() >= 0 && mayHold(box.getJumpConditional())) {
            checkTextboxNumber("textbox-jump", place, "jump target text box",
                               box.getJumpParameter());
        }
        if (box.getNextTextbox() >= 0 && mayHold(box.getJumpAfterConditional())) {
            checkTextboxNumber("textbox-next", place, "next text box", box.getNextTextbox());
        }
        // Stored one higher than the backdrop it names: 0 is none, and 3 stands for backdrop 2.
        if (box.getBackdrop() > 0) {
            checkBackdrop("textbox-backdrop", place, "backdrop", box.getBackdrop() - 1);
        }
        // There is no value for "no formation" here: once the condition can hold, a negative
        // number is reported too.
        if (mayHold(box.getBattleConditional()) &&
            !exists(box.getEnemyFormation(), rpg.formations.size())) {
            report("textbox-formation", place,
                   missing("battle formation", box.getEnemyFormation(), rpg.formations.size(),
                           "formations"));
        }
    }

    const RPG& rpg;
    ProblemList problems;
};

} // namespace

std::vector<Problem> checkReferences(const RPG& rpg) {
    return ReferenceChecker(rpg).run();
}
