// What builds but plays wrong: people and the party walled in, doors that go nowhere, boxes no
// one shows, tags no one sets, sprites that use colours their palette does not give.

#include "data/record_uses.hpp"
#include "source_parsers.hpp"
#include "world/map_exits.hpp"
#include "world/npc_presence.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Gives the form used inside messages, x first: tileText(3, 7) yields "(3, 7)".
std::string tileText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Compares the built records with the names and places taken from the sources. The two are joined
// by index: record i of a kind is described by entry i of its table, so these lookups hold only
// while both are filled in the same order.
class WarningFinder {
  public:
    // The tables are copied and the uses gathered once, here, so game.rpg has to hold its final
    // records before a finder is made; records added later would be judged by the old sets.
    explicit WarningFinder(GameBuild& game)
        : game(game), boxes(game.symbols.definitions(SymbolKind::Textbox)),
          tags(game.symbols.definitions(SymbolKind::Tag)),
          palettes(game.symbols.definitions(SymbolKind::Palette)),
          enemies(game.symbols.definitions(SymbolKind::Enemy)),
          formations(game.symbols.definitions(SymbolKind::Formation)),
          uses(findRecordUses(game.rpg)) {}

    // The checks pass no results to each other, so their order only decides the order in which
    // messages are raised: the start tile, then maps by number, then the records that belong to no
    // single map.
    void run() {
        checkStart();
        for (unsigned m = 0; m < game.rpg.maps.getSize(); ++m) {
            checkMap(m);
        }
        checkHeroes();
        checkEnemies();
        // Counting starts at 1 because number 0 stands for no box, as the getTextbox() > 0 test in
        // checkMap also assumes. The other kinds start at 0, where the first entry is an ordinary
        // record.
        checkUnused(boxes, uses.shownBoxes, 1, "box",
                    "is never shown: no NPC, jump or next names it");
        checkUnused(formations, uses.foughtFormations, 0, "formation",
                    "is never fought: no formation set or box names it");
        checkUnused(game.symbols.definitions(SymbolKind::FormationSet), uses.usedFormationSets, 0,
                    "formation set", "is never used: no map's zones name it");
        checkUnused(game.symbols.definitions(SymbolKind::Backdrop), uses.backdrops, 0, "backdrop",
                    "is never shown: it is not the title's, and no formation or box names it");
        checkUnused(game.symbols.definitions(SymbolKind::Walkabout), uses.walkabouts, 0,
                    "walkabout", "is never shown: no hero or NPC names it");
        checkUnused(palettes, uses.palettes, 0, "palette",
                    "is never used: no hero, NPC or enemy names it");
        checkUnused(enemies, uses.enemies, 0, "enemy", "is never fought: no formation names it");
        checkTags();
    }

  private:
    void checkStart() {
        const GeneralData& general = game.rpg.general;
        const Map& map = *game.rpg.maps.at(static_cast<unsigned>(general.startMap));
        if (walledIn(map, general.startX, general.startY)) {
            game.warn(game.startPlace, "the start tile " +
                                           tileText(general.startX, general.startY) +
                                           " is walled in on every side: the party cannot move");
        }
    }

    // Checks the NPCs of one map and then its doors. The loops run over the recorded places, so
    // npcs[i], map.npcs[i] and location i must all speak of the same NPC, and doors[d] of the same
    // door as map.doors[d].
    void checkMap(unsigned number) {
        const Map& map = *game.rpg.maps.at(number);
        const auto& npcs = game.npcPlaces[number];
        const auto& doors = game.doorPlaces[number];
        const GeneralData& general = game.rpg.general;
        for (std::size_t i = 0; i < npcs.size(); ++i) {
            const NPC& npc = *map.npcs[i];
            const NPCLocation& at = *map.npcLocations.at(static_cast<unsigned>(i));
            const std::string who = "NPC '" + npcs[i].name + "'";
            // A figure that stands still may well stand on a table; one meant to walk may not.
            if (npc.getMoveType() >= 1 && npc.getMoveType() <= 5 && walledIn(map, at.x, at.y)) {
                game.warn(npcs[i].place, who + " is meant to move, but " + tileText(at.x, at.y) +
                                             " is walled in on every side");
            }
            // Only move types 1 to 5 count as walking, as in the check above. Both warnings can be
            // raised for one NPC, since being walled in and having speed 0 are separate mistakes.
            if (npc.getMoveType() >= 1 && npc.getMoveType() <= 5 && npc.getSpeed() == 0) {
                game.warn(npcs[i].place, who + " is meant to move, but its speed is 0: it jumps a "
                                               "whole tile every map update");
            }
            if (static_cast<int>(number) == general.startMap && at.x == general.startX &&
                at.y == general.startY) {
                game.warn(npcs[i].place, who + " stands on the start tile");
            }
            checkSprite(npcs[i].place, who, "walkabout", spriteColours(npc.getPicture()),
                        npc.getPalette());
            checkConditions(npcs[i].place, who, npc);
            // Box 0 means the NPC has nothing to say, so an inert NPC without a box is no mistake.
            if (npc.getTextbox() > 0) {
                if (npc.getActivationType() == NPC::INERT) {
                    game.warn(npcs[i].place, who + " is inert, so its box '" +
                                                 name(boxes, npc.getTextbox()) +
                                                 "' is never shown");
                }
            }
        }
        // Remembers the first door found on each tile, by its index, so that a later one can be
        // reported against it by name.
        std::map<std::pair<int, int>, std::size_t> doorAt;
        for (std::size_t d = 0; d < doors.size(); ++d) {
            const DoorLocation& door = map.doors[d];
            // try_emplace leaves an existing entry alone. With doors 0, 2 and 5 on one tile, door
            // 2 and door 5 are each reported together with door 0, and the warning is placed at
            // the later door.
            auto [it, added] = doorAt.try_emplace({door.getX(), door.getY()}, d);
            if (!added) {
                game.warn(doors[d].place, "doors '" + doors[it->second].name + "' and '" +
                                              doors[d].name + "' stand on the same tile " +
                                              tileText(door.getX(), door.getY()) +
                                              ": only one of them can be used");
            }
            // Only the first link is looked at, so a door must have at least one by the time this
            // runs.
            const DoorLink& link = door.links.front();
            if (link.destMap == static_cast<short>(number) &&
                link.destDoor == static_cast<short>(d)) {
                game.warn(doors[d].place, "door '" + doors[d].name +
                                              "' leads to itself: stepping on it does nothing");
                // The remaining checks are about arriving somewhere else, which a door leading to
                // itself never does.
                continue;
            }
            const Map& destination = *game.rpg.maps.at(static_cast<unsigned>(link.destMap));
            // A door to another spot on the same map needs no way back, so it is left out. A
            // one-way door may be intended, which is why this is a note and not a warning.
            if (link.destMap != static_cast<short>(number) && !leadsTo(destination, number)) {
                game.note(doors[d].place, "door '" + doors[d].name + "' leads to map '" +
                                              game.mapIds[static_cast<std::size_t>(link.destMap)] +
                                              "', which has no door back to map '" +
                                              game.mapIds[number] + "'");
            }
            // destDoor is an index into the doors of the destination map, not of this one; the
            // party arrives on that door's tile.
            const DoorLocation& arrival = destination.doors[link.destDoor];
            if (walledIn(destination, arrival.getX(), arrival.getY())) {
                game.warn(doors[d].place, "door '" + doors[d].name +
                                              "' leads to a tile walled in on every side: the "
                                              "party cannot move after arriving");
            }
        }
    }

    // A condition as the sources write it.
    std::string conditionText(int condition) const {
        // 1 and -1 are fixed conditions, not tags. Otherwise the sign carries the "not": 5 gives
        // the name of tag 5, and -5 gives "not " followed by the same name.
        if (condition == 1 || condition == -1) {
            return condition == 1 ? "always" : "never";
        }
        return (condition < 0 ? "not " : "") + name(tags, condition < 0 ? -condition : condition);
    }

    void checkConditions(const SourcePlace& place, const std::string& who, const NPC& npc) {
        const int first = npc.getTag1();
        const int second = npc.getTag2();
        if (conditionsCanDiffer(npc)) {
            game.warn(place, who + " has two show-if conditions ('" + conditionText(first) +
                                 "' and '" + conditionText(second) +
                                 "'): it is shown only while both hold, but it stands in the way "
                                 "while either holds, so while only one holds it is an invisible "
                                 "wall; give it one condition (a tag that a box sets once both "
                                 "would hold)");
        }
        for (int condition : {first, second}) {
            // Only conditions of 2 and up can fail for want of a setter. A negative one asks for
            // the tag to be off, which a tag that is never turned on satisfies.
            if (condition >= 2 && !uses.turnedOn.count(condition)) {
                game.warn(place, who + " is never shown: it needs tag '" + name(tags, condition) +
                                     "', which nothing sets");
                // One tag that cannot come on is enough to hide the NPC, so a second such
                // condition would only repeat the warning.
                break;
            }
        }
    }

    // The highest palette entry a walkabout set or an enemy picture uses.
    int spriteColours(int walkabout) const {
        // Starts from 0, so a set without frames counts as using entry 0 only. The highest entry
        // is enough to know, because a palette's colours fill the entries from 0 upwards.
        int highest = 0;
        for (const PaletteGraphics& frame :
             game.rpg.walkabouts[static_cast<std::size_t>(walkabout)]->frames) {
            highest = std::max(highest, highestPixel(frame));
        }
        return highest;
    }
    static int highestPixel(const PaletteGraphics& picture) {
        int highest = 0;
        for (unsigned char p : picture.pixels) {
            // The type is spelled out because std::max cannot deduce one from an int and an
            // unsigned char.
            highest = std::max<int>(highest, p);
        }
        return highest;
    }

    void checkSprite(const SourcePlace& place, const std::string& who, const char* what,
                     int highest, int palette) {
        std::size_t given = game.paletteColours[static_cast<std::size_t>(palette)];
        // Entries count from 0, so a palette that gives 4 colours covers entries 0 to 3. A highest
        // entry of 3 passes, while 4 is reported.
        if (static_cast<std::size_t>(highest) >= given) {
            game.warn(place, std::string("the ") + what + " of " + who + " uses palette entry " +
                                 std::to_string(highest) + ", but palette '" +
                                 name(palettes, palette) + "' gives only " + std::to_string(given) +
                                 (given == 1 ? " colour" : " colours") +
                                 ": the missing entries show colour 0");
        }
    }

    void checkHeroes() {
        for (std::size_t i = 0; i < game.rpg.heroes.size(); ++i) {
            const Hero& hero = *game.rpg.heroes[i];
            // The name is read as a C string, so it ends at its first zero character and has to
            // contain one.
            checkSprite(game.heroPlaces[i], std::string("hero '") + hero.name.data() + "'",
                        "walkabout", spriteColours(hero.getWalkaboutSprite()),
                        hero.getWalkaboutPalette());
        }
    }

    void checkEnemies() {
        for (std::size_t i = 0; i < game.rpg.enemies.size(); ++i) {
            const Enemy& enemy = *game.rpg.enemies[i];
            // The size picks the list that the picture number indexes: 0 small, 1 medium, any
            // other value large. The same picture number means a different picture in each list.
            const auto& pictures = enemy.getSize() == 0   ? game.rpg.smallEnemyGraphics
                                   : enemy.getSize() == 1 ? game.rpg.mediumEnemyGraphics
                                                          : game.rpg.largeEnemyGraphics;
            checkSprite(enemies[i].second, "enemy '" + enemies[i].first + "'", "picture",
                        highestPixel(*pictures[static_cast<std::size_t>(enemy.getPicture())]),
                        enemy.getPalette());
        }
    }

    // Reports the entries of a table whose number is not in the used set, starting at `first`. The
    // message is put together as kind, quoted name, then why, so `why` must read on from the name.
    void checkUnused(const std::vector<std::pair<std::string, SourcePlace>>& named,
                     const std::set<int>& used, std::size_t first, const char* kind,
                     const char* why) {
        for (std::size_t i = first; i < named.size(); ++i) {
            // An entry with an empty name is passed over, as there is no name to report it by.
            if (!named[i].first.empty() && !used.count(static_cast<int>(i))) {
                game.warn(named[i].second, std::string(kind) + " '" + named[i].first + "' " + why);
            }
        }
    }

    void checkTags() {
        // Tags 0 and 1 are skipped: conditions 1 and -1 mean always and never, so the tags that
        // sources can set and test begin at 2.
        for (std::size_t i = 2; i < tags.size(); ++i) {
            int tag = static_cast<int>(i);
            // Of the four combinations only a tag both set and tested is quiet. Each of the others
            // gets its own message, so a tag is reported here at most once.
            bool tested = uses.testedTags.count(tag) > 0;
            bool set = uses.setTags.count(tag) > 0;
            if (tested && !set) {
                game.warn(tags[i].second,
                          "tag '" + tags[i].first + "' is tested, but nothing sets or clears it");
            } else if (set && !tested) {
                game.warn(tags[i].second,
                          "tag '" + tags[i].first + "' is set or cleared, but nothing tests it");
            } else if (!set && !tested) {
                game.warn(tags[i].second, "tag '" + tags[i].first + "' is never used");
            }
        }
    }

    // A number outside the table comes back as digits, so a message can still be written: with 5
    // entries, number 7 gives "7".
    static std::string name(const std::vector<std::pair<std::string, SourcePlace>>& named,
                            int number) {
        return number >= 0 && static_cast<std::size_t>(number) < named.size()
                   ? named[static_cast<std::size_t>(number)].first
                   : std::to_string(number);
    }

    GameBuild& game;
    // In each table the position is the record's number, and the pair holds its name and where it
    // was defined.
    std::vector<std::pair<std::string, SourcePlace>> boxes, tags, palettes, enemies, formations;
    RecordUses uses;
};

} // namespace

// Needs the complete build: records, symbols, places and palette colour counts are all read here.
// The finder and its copies last only for this call.
void findWarnings(GameBuild& game) {
    WarningFinder(game).run();
}
