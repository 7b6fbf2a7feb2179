/*
 * Parses one NPC block of a map source into an NPC definition and its placement on the map.
 * readNPC checks the header, then sends each following line through npcKeywords, whose handlers
 * write to the NPC through a shared NPCReading. Names of sprites, palettes, text boxes and tags go
 * to game.symbols.later with callbacks that hold a raw NPC pointer, so the NPC must outlive the
 * parse. The map receives the NPC only once its lines have been read without a failure.
 */
#include "source_parsers.hpp"

namespace {

// Types 7 and 8 have no word here; the move setting still takes them as numbers, since it allows 0
// to 8.
constexpr WordChoice moveTypeWords[] = {
    {"stand", 0},  {"wander", 1},  {"pace", 2}, {"clockwise", 3}, {"counter-clockwise", 4},
    {"random", 5}, {"in-place", 6}};

// Pixels a map update, and how the NPC record stores them.
constexpr WordChoice speedWords[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"4", 4}, {"5", 5}, {"10", 3}};

constexpr WordChoice activationWords[] = {
    {"use", NPC::USE_KEY}, {"step-on", NPC::STEP_ON}, {"inert", NPC::INERT}};

// The NPC being read.
struct NPCReading {
    GameBuild& game;
    NPC* n;
    bool looks = false;
    int conditions = 0;
};

void readLooks(NPCReading& r, const SourceLine& line) {
    if (line.word(2) != "palette") {
        line.fail("expected 'walkabout SPRITE palette PALETTE'");
    }
    // The callbacks copy this pointer instead of capturing r, a local of readNPC that would dangle
    // in a callback run after it returns.
    NPC* n = r.n;
    r.game.symbols.later(SymbolKind::Walkabout, line.word(1), line.wordPlace(1),
                         [n](int s) { n->picture = static_cast<short>(s); });
    r.game.symbols.later(SymbolKind::Palette, line.word(3), line.wordPlace(3),
                         [n](int p) { n->palette = static_cast<short>(p); });
    r.looks = true;
}

void readShowIf(NPCReading& r, const SourceLine& line) {
    if (r.conditions == 2) {
        line.fail("an NPC has at most two show-if conditions");
    }
    NPC* n = r.n;
    short* target = r.conditions++ == 0 ? &n->tag1 : &n->tag2;
    std::size_t used = tagCondition(r.game, line, 1, [n, target](int c) {
        // An NPC condition of 0 means "none"; -1 is the condition that never holds.
        c = c == 0 ? -1 : c;
        *target = static_cast<short>(c);
        // With one condition it is given twice: the player lets a hidden NPC block
        // the way unless both of its conditions fail.
        if (target == &n->tag1 && n->tag2 == 0) {
            // A tag2 of 0 means no second condition has been stored, because a stored one is never
            // 0. Both callback orders therefore agree: conditions 12 and -5 end as tag1 12 and
            // tag2 -5, and 12 alone ends as 12 twice.
            n->tag2 = static_cast<short>(c);
        }
    });
    // The table allows two or three words; the exact number depends on how many the condition
    // itself used.
    checkWordCount(line, "show-if CONDITION", 1 + used, 1 + used, nullptr);
}

const Keyword<NPCReading> npcKeywords[] = {
    {"walkabout", readLooks, "walkabout SPRITE palette PALETTE", 4, 4, true},
    {"move",
     [](NPCReading& r, const SourceLine& line) {
         r.n->moveType =
             static_cast<short>(chooseWordOrNumber(line, 1, moveTypeWords, "a move type", 0, 8));
     },
     "move TYPE", 2, 2, true},
    {"speed",
     [](NPCReading& r, const SourceLine& line) {
         r.n->speed = static_cast<short>(chooseWord(line, 1, speedWords, "a speed"));
     },
     "speed PIXELS", 2, 2, true},
    {"activation",
     [](NPCReading& r, const SourceLine& line) {
         r.n->activation =
             static_cast<short>(chooseWord(line, 1, activationWords, "an activation"));
     },
     "activation use|step-on|inert", 2, 2, true},
    {"box",
     [](NPCReading& r, const SourceLine& line) {
         NPC* n = r.n;
         r.game.symbols.later(SymbolKind::Textbox, line.word(1), line.wordPlace(1),
                              [n](int box) { n->textbox = static_cast<short>(box); });
     },
     "box BOX", 2, 2, true},
    {"show-if", readShowIf, "show-if CONDITION", 2, 3},
    {"once",
     [](NPCReading& r, const SourceLine& line) {
         NPC* n = r.n;
         // The player gates a once-only NPC on tag (stored value + 1000).
         r.game.symbols.later(SymbolKind::Tag, line.word(1), line.wordPlace(1),
                              [n](int tag) { n->usable = static_cast<short>(tag - 1000); });
     },
     "once TAG", 2, 2, true},
};

} // namespace

// npc NAME X Y DIRECTION, then its settings (the table above).
void readNPC(GameBuild& game, Map& map, int width, int height, SourceCursor& cursor,
             const SourceLine& header, const std::function<bool(const std::string&)>& endsNPC) {
    checkWordCount(header, "npc NAME X Y FACING", 5, 5, nullptr);
    int x = header.number(2, 0, width - 1);
    int y = header.number(3, 0, height - 1);
    int direction = directionNumber(header, 4);
    // Taken before the NPC is added, so this is the index it will get; it also picks the location
    // slot.
    int number = static_cast<int>(map.npcs.size());
    if (number >= NPCLocationList::slotCount) {
        header.fail("a map holds at most 300 NPCs");
    }
    auto npc = std::make_unique<NPC>();
    // Queued callbacks may point at this NPC when a later line throws. Being declared after npc,
    // keep is destroyed first, while npc still owns the object.
    KeptOnFailure keep(game, npc);
    NPCReading reading{game, npc.get()};
    KeywordsGiven given;
    bool good = true;
    while (cursor.skipBlank() && !endsNPC(cursor.peek().word(0))) {
        const SourceLine& line = cursor.take();
        // attempt stands left of && so that it also runs for the lines after a failed one; the
        // other way round, one failure would skip the rest.
        good = game.attempt([&] {
            readKeywordLine<NPCReading>(npcKeywords, reading, line, given, "NPC setting");
        }) && good;
    }
    if (!reading.looks) {
        header.fail("NPC '" + header.word(1) + "' needs 'walkabout SPRITE palette PALETTE'");
    }
    if (!good) {
        throw AlreadyReported();
    }
    // Moving the unique_ptr leaves the NPC at its address, so the callbacks' pointers stay valid.
    map.npcs.push_back(std::move(npc));
    game.npcPlaces.back().push_back({header.word(1), header.place});
    // Each NPC has its own definition, placed in the slot of the same number.
    NPCLocation* place = map.npcLocations[static_cast<unsigned>(number)];
    place->setX(static_cast<short>(x));
    place->setY(static_cast<short>(y));
    place->setDirection(static_cast<short>(direction));
    place->setFrame(0);
    place->setID(static_cast<short>(number));
}

void addNPCVocabulary(std::vector<VocabularyGroup>& groups) {
    groups.push_back({"NPC settings", wordsOf<NPCReading>(npcKeywords)});
    groups.push_back({"move types", wordsOf(moveTypeWords)});
    groups.push_back({"activations", wordsOf(activationWords)});
}
