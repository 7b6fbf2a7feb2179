#include "source_parsers.hpp"

namespace {

int moveTypeNumber(const SourceLine& line) {
    static const char* names[] = {"stand",  "wander",  "pace", "clockwise", "counter-clockwise",
                                  "random", "in-place"};
    for (int t = 0; t < 7; ++t) {
        if (line.word(1) == names[t]) {
            return t;
        }
    }
    return line.number(1, 0, 8);
}

short speedCode(const SourceLine& line) {
    switch (line.number(1, 0, 10)) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 4;
    case 5:
        return 5;
    case 10:
        return 3;
    default:
        line.fail("a speed is 0, 1, 2, 4, 5 or 10 pixels a step");
    }
}

short activationCode(const SourceLine& line) {
    const std::string& w = line.word(1);
    if (w == "use") {
        return NPC::USE_KEY;
    }
    if (w == "inert") {
        return NPC::INERT;
    }
    if (w == "step-on") {
        return NPC::STEP_ON;
    }
    line.fail("an activation is use, step-on or inert, not '" + w + "'");
}

} // namespace

// npc NAME X Y DIRECTION, then its settings:
//   walkabout SPRITE palette PALETTE     how it looks
//   move TYPE                            stand, wander, pace, clockwise, counter-clockwise,
//                                        random, in-place, or a number 0..8
//   speed PIXELS                         0, 1, 2, 4, 5 or 10 pixels a map update
//   activation use|step-on|inert         how it reacts to the party
//   box BOX                              the box it shows
//   show-if CONDITION                    at most two; it is there only while they hold
//   once TAG                             it reacts only while the tag is off
void readNPC(GameBuild& game, Map& map, int width, int height, SourceCursor& cursor,
             const SourceLine& header, const std::function<bool(const std::string&)>& endsNPC) {
    header.expectWords(5, 5);
    int x = header.number(2, 0, width - 1);
    int y = header.number(3, 0, height - 1);
    int direction = directionNumber(header, 4);
    int number = static_cast<int>(map.npcs.size());
    if (number >= NPCLocationList::slotCount) {
        header.fail("a map holds at most 300 NPCs");
    }
    auto npc = std::make_unique<NPC>();
    NPC* n = npc.get();
    bool looks = false;
    int conditions = 0;
    while (cursor.skipBlank() && !endsNPC(cursor.peek().word(0))) {
        const SourceLine& line = cursor.take();
        const std::string& key = line.word(0);
        if (key == "walkabout") {
            line.expectWords(4, 4);
            if (line.word(2) != "palette") {
                line.fail("expected 'walkabout SPRITE palette PALETTE'");
            }
            n->picture = static_cast<short>(
                game.symbols.require(SymbolKind::Walkabout, line.word(1), line.place));
            n->palette = static_cast<short>(
                game.symbols.require(SymbolKind::Palette, line.word(3), line.place));
            looks = true;
        } else if (key == "move") {
            line.expectWords(2, 2);
            n->moveType = static_cast<short>(moveTypeNumber(line));
        } else if (key == "speed") {
            line.expectWords(2, 2);
            n->speed = speedCode(line);
        } else if (key == "activation") {
            line.expectWords(2, 2);
            n->activation = activationCode(line);
        } else if (key == "box") {
            line.expectWords(2, 2);
            game.symbols.later(SymbolKind::Textbox, line.word(1), line.place,
                               [n](int box) { n->textbox = static_cast<short>(box); });
        } else if (key == "show-if") {
            if (conditions == 2) {
                line.fail("an NPC has at most two show-if conditions");
            }
            short* target = conditions++ == 0 ? &n->tag1 : &n->tag2;
            std::size_t used = tagCondition(game, line, 1, [n, target](int c) {
                *target = static_cast<short>(c);
                // With one condition it is given twice: the player lets a hidden NPC block
                // the way unless both of its conditions fail.
                if (target == &n->tag1 && n->tag2 == 0) {
                    n->tag2 = static_cast<short>(c);
                }
            });
            line.expectWords(1 + used, 1 + used);
        } else if (key == "once") {
            line.expectWords(2, 2);
            // The player gates a once-only NPC on tag (stored value + 1000).
            game.symbols.later(SymbolKind::Tag, line.word(1), line.place,
                               [n](int tag) { n->usable = static_cast<short>(tag - 1000); });
        } else {
            line.fail("unknown NPC setting '" + key + "'");
        }
    }
    if (!looks) {
        header.fail("NPC '" + header.word(1) + "' needs 'walkabout SPRITE palette PALETTE'");
    }
    map.npcs.push_back(std::move(npc));
    // Each NPC has its own definition, placed in the slot of the same number.
    NPCLocation* place = map.npcLocations[static_cast<unsigned>(number)];
    place->setX(static_cast<short>(x));
    place->setY(static_cast<short>(y));
    place->setDirection(static_cast<short>(direction));
    place->setFrame(0);
    place->setID(static_cast<short>(number));
}
