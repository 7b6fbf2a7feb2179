#pragma once

#include "data/load_report.hpp"

#include <cstddef>
#include <string>
#include <vector>

// Everything the inspector found out about one archive, ready to be printed in either layout.

struct Problem {
    std::string kind;    // stable identifier, such as "map-tileset"
    std::string where;   // the place in the archive, such as "map 2 NPC 5"
    std::string message; // what is wrong there
    bool operator==(const Problem&) const = default;
};

struct DatabaseCount {
    std::string key;   // JSON key
    std::string label; // text label
    std::size_t value = 0;
};

struct DatabaseSummary {
    std::vector<DatabaseCount> counts;
    int startMap = 0;
    int startX = 0;
    int startY = 0;
    int titleBackdrop = 0;
};

struct MapSummary {
    std::size_t number = 0;
    // Above 0: the line stands for this many maps from `number` on that no lump describes (each
    // the default empty map); the fields below are then left at their defaults.
    std::size_t defaultMaps = 0;
    std::string name;
    int width = 0;
    int height = 0;
    int tileset = 0;
    int edgeMode = 0;
    std::size_t layers = 0;
    std::size_t npcDefinitions = 0;
    std::size_t npcPlacements = 0; // placement slots that name an NPC
    std::size_t enabledDoors = 0;
};

// The numbers a replay script uses, with what they stand for: the tags, and each map's NPC
// placements and enabled doors.
struct ScriptNumbers {
    struct Tag {
        int number = 0;
        std::string name;
    };
    struct Placement {
        int number = 0; // the placement slot, as "expect npc N" names it
        int npc = 0;    // the NPC definition it places
        int x = 0;
        int y = 0;
        int direction = 0;
    };
    struct Door {
        int number = 0;
        int x = 0;
        int y = 0;
        int toMap = 0; // -1 when the door has no link
        int toDoor = 0;
    };
    struct MapPlaces {
        std::size_t number = 0;
        std::string name;
        std::vector<Placement> placements;
        std::vector<Door> doors;
    };
    std::vector<Tag> tags;
    std::vector<MapPlaces> maps;
    std::size_t mapsLeftOut = 0; // maps not listed once the list holds enough
};

struct Inspection {
    std::string archive;
    std::vector<LumpReport> lumps;
    DatabaseSummary summary;
    std::vector<MapSummary> maps;
    std::vector<Problem> problems;
    std::size_t lumpProblems = 0;  // the first of `problems`, found in the lumps themselves
    std::vector<Problem> warnings; // what loads but plays wrong; not counted as problems
    ScriptNumbers numbers;
};
