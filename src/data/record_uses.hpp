#pragma once

#include <set>

class RPG;

// Which records play can reach through others: the text boxes that NPCs, jumps and next boxes
// name, the formations that sets and boxes name, the formation sets that battle zones name, the
// tags that conditions test and that actions set or clear, and the pictures that are shown.
// References guarded by a condition of 0 are never followed and do not count.
struct RecordUses {
    std::set<int> shownBoxes;
    std::set<int> foughtFormations;
    std::set<int> usedFormationSets;
    std::set<int> testedTags;
    std::set<int> setTags;    // set or cleared
    std::set<int> turnedOn;   // set (not only cleared): a condition on the tag can hold
    std::set<int> backdrops;  // the title's, the formations' and those boxes are shown over
    std::set<int> walkabouts; // of heroes and NPCs
    std::set<int> palettes;   // of heroes, NPCs and enemies
    std::set<int> enemies;    // that stand in a formation
};

RecordUses findRecordUses(const RPG& rpg);
