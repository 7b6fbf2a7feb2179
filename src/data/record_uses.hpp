#pragma once

#include <set>

class RPG;

// Which records play can reach through others: the text boxes that NPCs, jumps and next boxes
// name, the formations that sets and boxes name, the formation sets that battle zones name, and
// the tags that conditions test and that actions set or clear. References guarded by a condition
// of 0 are never followed and do not count.
struct RecordUses {
    std::set<int> shownBoxes;
    std::set<int> foughtFormations;
    std::set<int> usedFormationSets;
    std::set<int> testedTags;
    std::set<int> setTags;
};

RecordUses findRecordUses(const RPG& rpg);
