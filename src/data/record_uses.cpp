/*
 * Gathers, in one pass over the database, the numbers by which records name each other, sorted
 * into one set per kind. The maps come first, then the global lists, with small helpers turning
 * stored values into tags or record numbers. Nothing is followed from record to record: a text box
 * adds its references even when no NPC or box shows it. The helpers may insert 0 as a tag, so the
 * erasures at the end must stay after the loops.
 */
#include "record_uses.hpp"

#include "rpg.hpp"

namespace {

// The tag a condition or a tag action names, or 0 for the fixed conditions.
int tagOf(int value) {
    // The sign is dropped, so 5 and -5 both name tag 5, while -1, 0 and 1 give 0.
    int tag = value < 0 ? -value : value;
    return tag >= 2 ? tag : 0;
}

// A tag action that sets tag t when t is positive.
void noteAction(int action, RecordUses& uses) {
    uses.setTags.insert(tagOf(action));
    // Action 7 enters tag 7 in both sets; -7 clears the tag and so enters it in setTags alone.
    if (action >= 2) {
        uses.turnedOn.insert(action);
    }
}

void noteNPC(const NPC& npc, RecordUses& uses) {
    uses.walkabouts.insert(npc.getPicture());
    uses.palettes.insert(npc.getPalette());
    uses.testedTags.insert(tagOf(npc.getTag1()));
    uses.testedTags.insert(tagOf(npc.getTag2()));
    // A once-only NPC reacts while its tag is off and sets it when used.
    if (npc.getUsable() != 0) {
        uses.testedTags.insert(npc.getUsable());
        uses.setTags.insert(npc.getUsable());
        uses.turnedOn.insert(npc.getUsable());
    }
    if (npc.getTextbox() > 0) {
        uses.shownBoxes.insert(npc.getTextbox());
    }
}

void noteTextbox(const Textbox& box, RecordUses& uses) {
    // Box 0 is a valid target here, unlike in an NPC, where 0 means no box. A negative parameter
    // names no box.
    if (box.getJumpParameter() >= 0 && box.getJumpConditional() != 0) {
        uses.shownBoxes.insert(box.getJumpParameter());
    }
    if (box.getNextTextbox() >= 0 && box.getJumpAfterConditional() != 0) {
        uses.shownBoxes.insert(box.getNextTextbox());
    }
    if (box.getBattleConditional() != 0) {
        uses.foughtFormations.insert(box.getEnemyFormation());
    }
    for (int condition :
         {box.getJumpConditional(), box.getJumpAfterConditional(), box.getBattleConditional()}) {
        uses.testedTags.insert(tagOf(condition));
    }
    // With both parameters 0 the condition guards nothing, so its tag does not count as tested.
    if (box.getSetTagParameter(1) != 0 || box.getSetTagParameter(2) != 0) {
        uses.testedTags.insert(tagOf(box.getSetTagConditional()));
        noteAction(box.getSetTagParameter(1), uses);
        noteAction(box.getSetTagParameter(2), uses);
    }
    if (box.isChoiceboxEnabled()) {
        noteAction(box.getChoiceTag(1), uses);
        noteAction(box.getChoiceTag(2), uses);
    }
    // Stored one higher than the backdrop's number: 3 means backdrop 2, and 0 means none.
    if (box.getBackdrop() > 0) {
        uses.backdrops.insert(box.getBackdrop() - 1);
    }
}

} // namespace

RecordUses findRecordUses(const RPG& rpg) {
    RecordUses uses;
    for (const auto& map : rpg.maps.maps) {
        if (!map) {
            continue; // a number no lump described
        }
        for (const auto& npc : map->npcs) {
            noteNPC(*npc, uses);
        }
        const Layer& zones = map->zones;
        for (int y = 0; y < zones.getHeight(); ++y) {
            for (int x = 0; x < zones.getWidth(); ++x) {
                // Zone tiles are also one higher than the number they name, leaving 0 for no
                // battles.
                if (int set = zones.getTile(x, y); set > 0) {
                    uses.usedFormationSets.insert(set - 1);
                }
            }
        }
    }
    for (const auto& box : rpg.textboxes) {
        noteTextbox(*box, uses);
    }
    uses.backdrops.insert(rpg.getTitleBackdrop());
    for (const auto& hero : rpg.heroes) {
        uses.walkabouts.insert(hero->getWalkaboutSprite());
        uses.palettes.insert(hero->getWalkaboutPalette());
    }
    for (const auto& enemy : rpg.enemies) {
        uses.palettes.insert(enemy->getPalette());
    }
    for (const auto& formation : rpg.formations) {
        uses.backdrops.insert(formation->getBackdrop());
        for (int slot = 0; slot < EnemyFormation::slots; ++slot) {
            uses.enemies.insert(formation->getEnemy(slot));
        }
    }
    for (const auto& set : rpg.formationSets) {
        for (short f : set->formations) {
            if (f > 0) {
                uses.foughtFormations.insert(f - 1);
            }
        }
    }
    // The fixed conditions are no tags.
    uses.testedTags.erase(0);
    uses.setTags.erase(0);
    // An empty formation slot holds -1, which is no enemy number.
    uses.enemies.erase(-1);
    return uses;
}
