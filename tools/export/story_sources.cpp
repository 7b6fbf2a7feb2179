/*
 * Writes the battles and text boxes of a game as readable lines. Each name list used here, such as
 * formations or boxes, runs parallel to its list in rpg, so one index finds both a record and the
 * name it is written under. References that fit no record are left out, and a formation or set
 * left with none gets the first entry instead. A box block is put together from its text, its
 * actions and its look, in that order.
 */
#include "game_writer.hpp"

#include "world/geometry.hpp"

std::string GameWriter::battlesFile() const {
    std::string out = "# Formations: formation NAME backdrop BACKDROP, then ENEMY X Y lines.\n";
    for (std::size_t f = 0; f < formations.size(); ++f) {
        const EnemyFormation& formation = *rpg.formations[f];
        out += "\nformation " + formations[f] + " backdrop " + backdrop(formation.backdrop) + "\n";
        int written = 0;
        for (int s = 0; s < EnemyFormation::slots; ++s) {
            // Slots count enemies from 1, so a stored 3 is enemies[2]; a number that fits no enemy
            // drops its slot.
            int enemy = formation.enemies[static_cast<std::size_t>(s)] - 1;
            if (!inRange(enemy, rpg.enemies)) {
                continue;
            }
            out += "  " + sourceWord(enemies[static_cast<std::size_t>(enemy)]) + " " +
                   number(std::clamp<int>(formation.posX[static_cast<std::size_t>(s)], -80, 320)) +
                   " " +
                   number(std::clamp<int>(formation.posY[static_cast<std::size_t>(s)], -80, 200)) +
                   "\n";
            ++written;
        }
        // A formation with no usable slot still gets one line, the first enemy at 0 0, so the
        // enemy list must not be empty.
        if (written == 0) {
            out += "  " + sourceWord(enemies[0]) + " 0 0\n";
        }
    }
    out += "\n# Formation sets: formation-set NAME frequency N FORMATION...\n";
    for (std::size_t s = 0; s < formationSets.size(); ++s) {
        const EnemyFormationSet& set = *rpg.formationSets[s];
        out += "formation-set " + formationSets[s] + " frequency " +
               number(std::clamp<int>(set.battleFrequency, 1, 100));
        int written = 0;
        for (short entry : set.formations) {
            // Entries count from 1 here too, and those that fit no formation are skipped.
            if (inRange(entry - 1, rpg.formations)) {
                out += " " + formations[static_cast<std::size_t>(entry - 1)];
                ++written;
            }
        }
        // A set names at least one formation; carried bytes say what it really holds.
        out += (written == 0 ? " " + formations[0] : "") + "\n";
    }
    return out;
}

std::string GameWriter::ifCondition(int n) const {
    // The result brings its own leading space, so callers append it straight to a name. For -1, or
    // a condition without text, nothing is added.
    std::string c = condition(n);
    return n == -1 || c.empty() ? "" : " if " + c;
}

// The box's text lines up to its last one that is not empty, and its choices.
std::string GameWriter::boxTextLines(const Textbox& box) const {
    std::string out;
    // Stays -1 when all lines are empty, and then no text is written. Empty lines before the last
    // filled one are kept: "Hi", "" and "Bye" give "| Hi", "|" and "| Bye".
    int last = -1;
    for (int l = 0; l < TextboxFields::lineCount; ++l) {
        if (box.lines[static_cast<std::size_t>(l)][0] != '\0') {
            last = l;
        }
    }
    for (int l = 0; l <= last; ++l) {
        std::string text = drawable(fieldText(box.lines[static_cast<std::size_t>(l)]));
        out += text.empty() ? "|\n" : "| " + text + "\n";
    }
    // Both choices are written once the choice box is on, even with empty text, which shows as a
    // pair of quotes; a tag action follows only when there is one.
    if (box.choiceboxEnabled) {
        auto choice = [&](const char* key, const auto& text, short tag) {
            std::string action = tagAction(tag);
            return std::string(key) + " " + quotedText(drawable(fieldText(text))) +
                   (action.empty() ? "" : " " + action) + "\n";
        };
        out += choice("choice1", box.choice1, box.choiceTag1);
        out += choice("choice2", box.choice2, box.choiceTag2);
    }
    return out;
}

// What the box does once read: the tags it sets, and the box or battle that follows.
std::string GameWriter::boxActionLines(const Textbox& box) const {
    std::string out;
    std::string set1 = tagAction(box.setTagParameter1);
    std::string set2 = tagAction(box.setTagParameter2);
    // The two tag lines carry no key to tell them apart, so the second is written only after a
    // first. Their condition gets a line of its own, left out when it is 1, whereas ifCondition
    // leaves out -1.
    if (!set1.empty()) {
        out += set1 + "\n";
        if (!set2.empty()) {
            out += set2 + "\n";
        }
        if (box.setTagConditional != 1 && !condition(box.setTagConditional).empty()) {
            out += "tags-if " + condition(box.setTagConditional) + "\n";
        }
    }
    if (isBox(box.jumpParameter)) {
        out += "jump " + boxes[static_cast<std::size_t>(box.jumpParameter)] +
               ifCondition(box.jumpConditional) + "\n";
    }
    // This number indexes formations directly, unlike the entries of a formation set, which count
    // from 1. A conditional of 0 drops the battle.
    if (box.battleConditional != 0 && inRange(box.enemyFormation, rpg.formations)) {
        out += "battle " + formations[static_cast<std::size_t>(box.enemyFormation)] +
               ifCondition(box.battleConditional) + "\n";
    }
    if (isBox(box.nextTextbox)) {
        out += "next " + boxes[static_cast<std::size_t>(box.nextTextbox)] +
               ifCondition(box.jumpAfterConditional) + "\n";
    }
    return out;
}

// How the box looks: what it is drawn over, where, its colour and style.
std::string GameWriter::boxLookLines(const Textbox& box) const {
    std::string out;
    // Backdrops count from 1, so a stored 3 is backdrops[2] and 0 writes no line.
    if (box.backdrop > 0 && inRange(box.backdrop - 1, rpg.backdrops)) {
        out += "over " + backdrops[static_cast<std::size_t>(box.backdrop - 1)] + "\n";
    }
    // From here on a number that is 0 or out of range gives no line, where battlesFile would clamp
    // it.
    if (box.verticalPosition > 0 && box.verticalPosition <= 40) {
        out += "position " + number(box.verticalPosition) + "\n";
    }
    if (box.shrink > 0 && box.shrink <= 20) {
        out += "shrink " + number(box.shrink) + "\n";
    }
    if (box.textColor > 0 && box.textColor < 256) {
        out += "text-color " + colorName(box.textColor) + "\n";
    }
    if (box.boxStyle > 0 && box.boxStyle <= 14) {
        out += "style " + number(box.boxStyle) + "\n";
    }
    out += box.hideBox ? "no-box\n" : "";
    out += box.opaque ? "opaque\n" : "";
    return out;
}

std::string GameWriter::boxBlock(std::size_t b) const {
    const Textbox& box = *rpg.textboxes[b];
    // The leading line break sets the blocks apart with an empty line.
    return "\nbox " + boxes[b] + "\n" + boxTextLines(box) + boxActionLines(box) + boxLookLines(box);
}

std::string GameWriter::textFile() const {
    std::string out = "# Text boxes. Box 0 stands for \"no box\" and is not written here.\n";
    for (std::size_t b = 1; b < boxes.size(); ++b) {
        out += boxBlock(b);
    }
    return out;
}
