/*
 * Drives the game state through NPC activation and text boxes, and checks which box shows, which
 * tags change and when play returns to the map. The fixture builds a small map and a run of text
 * boxes; a test then places NPCs or edits box records, puts the party somewhere and calls the
 * state's own entry points. Many tests loop over a table of cases on one shared state, so a pass
 * must first undo what the last one left in the NPC list, the tags or the box fields it depends
 * on.
 */
#include "engine_fixture.hpp"

using namespace engine_test;

namespace {

// The numbers run clockwise, so (direction + 2) % 4 is the opposite way: LEFT, 3, becomes 1,
// RIGHT.
enum { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

class Talking : public Game {
  protected:
    void SetUp() override {
        map = &addMap(rpg, 5, 5);
        // Boxes 0 to 19 get records. The tests of missing boxes rely on 20 being the first number
        // without one.
        for (int i = 0; i < 20; ++i) {
            addTextbox(rpg);
        }
    }

    // Placement `slot` of a new NPC on (x, y) showing `textbox` on `activation`.
    NPC& npcAt(unsigned slot, short x, short y, short textbox,
               NPC::Activation activation = NPC::USE_KEY) {
        NPC& npc = addNPC(*map, textbox, activation);
        // The placement names its NPC by index in the map's list, and the one just added is the
        // last: the second NPC gets index 1.
        place(*map, slot, static_cast<short>(map->npcs.size() - 1), x, y);
        return npc;
    }

    // Must work from whatever mode the last call left, since the loops call it again after a box
    // has opened without resetting the mode themselves.
    void faceAndUse(short x, short y, short direction) {
        enter(0, x, y);
        state.partyDirection = direction;
        state.useNPC(NPC::USE_KEY);
    }

    Map* map = nullptr;
};

struct ReactCase {
    const char* what;
    short textbox;
    NPC::Activation activation;
    // Conditions that must both hold: 0 asks for nothing, a positive number needs that tag on, a
    // negative one needs it off.
    short tag1, tag2;
    bool reacts;
};

} // namespace

TEST_F(Talking, WhichNPCsReactToTheActionKey) {
    const ReactCase cases[] = {
        {"plain", 4, NPC::USE_KEY, 0, 0, true},
        {"text box 0", 0, NPC::USE_KEY, 0, 0, false},
        {"step-on", 4, NPC::STEP_ON, 0, 0, false},
        {"inert", 4, NPC::INERT, 0, 0, false},
        {"tag 5 off", 4, NPC::USE_KEY, 5, 0, false},
        {"tag 6 on", 4, NPC::USE_KEY, 6, 0, true},
        {"second condition fails", 4, NPC::USE_KEY, 6, 5, false},
        {"both hold", 4, NPC::USE_KEY, 6, -5, true},
    };
    for (const ReactCase& c : cases) {
        map->npcs.clear();
        NPC& npc = npcAt(0, 2, 1, c.textbox, c.activation);
        npc.tag1 = c.tag1;
        npc.tag2 = c.tag2;
        state.tags.clear();
        // Tag 6 is the only one on, so the pair 6 and 5 fails on its second half while 6 and -5
        // passes.
        state.setTag(6);
        faceAndUse(2, 2, UP);
        EXPECT_EQ(state.mode, c.reacts ? State::TEXTBOX : State::MAP) << c.what;
        if (c.reacts) {
            EXPECT_EQ(state.currentTextbox, 4);
            EXPECT_EQ(state.getMenuItem(), 1);
        }
    }
}

struct AheadCase {
    short x, y, direction;
    short npcX, npcY;
};

// The tile ahead of the party; facing the map edge, its own tile.
TEST_F(Talking, TheActionKeyExaminesTheTileAhead) {
    // On a map of 5 by 5 the coordinates end at 4. From (2, 2) facing up the tile is (2, 1); from
    // (2, 0) up would leave the map, so (2, 0) itself is examined.
    const AheadCase cases[] = {
        {2, 2, UP, 2, 1}, {2, 2, RIGHT, 3, 2}, {2, 2, DOWN, 2, 3}, {2, 2, LEFT, 1, 2},
        {2, 0, UP, 2, 0}, {4, 2, RIGHT, 4, 2}, {2, 4, DOWN, 2, 4}, {0, 2, LEFT, 0, 2},
    };
    for (const AheadCase& c : cases) {
        map->npcs.clear();
        npcAt(0, c.npcX, c.npcY, 3);
        faceAndUse(c.x, c.y, c.direction);
        EXPECT_EQ(state.mode, State::TEXTBOX) << c.x << "," << c.y << " facing " << c.direction;
        // The same NPC is not reached facing the other way.
        faceAndUse(c.x, c.y, static_cast<short>((c.direction + 2) % 4));
        // In the edge cases the reversed party looks inward: at (2, 0) facing down it examines (2,
        // 1) and misses the NPC on its own tile.
        EXPECT_EQ(state.mode, State::MAP);
    }
}

TEST_F(Talking, TheFirstReactingEntryDecides) {
    npcAt(0, 2, 1, 0); // does not react
    npcAt(1, 2, 1, 7); // first to react
    npcAt(2, 2, 1, 8);
    faceAndUse(2, 2, UP);
    EXPECT_EQ(state.currentTextbox, 7);
}

// A once-only NPC reacts while its tag is off, and turns it on: it is used up until something
// turns the tag off again.
TEST_F(Talking, OnceOnlyNPCIsUsedUp) {
    NPC& npc = npcAt(0, 2, 1, 5);
    npc.usable = 7; // tag 1007
    faceAndUse(2, 2, UP);
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_TRUE(state.checkTag(1007));

    // Only the mode is put back. Tag 1007 stays on, so the second use finds the NPC used up.
    state.mode = State::MAP;
    state.useNPC(NPC::USE_KEY);
    EXPECT_EQ(state.mode, State::MAP);

    // A negative number turns the tag off.
    state.setTag(-1007);
    state.useNPC(NPC::USE_KEY);
    EXPECT_EQ(state.mode, State::TEXTBOX);
}

// An NPC with text box 0 is passed over, but a used-up one still ends the search: slot 0 is on the
// tile and shows nothing, and box 6 in slot 1 never gets its turn.
TEST_F(Talking, UsedUpNPCStopsTheSearch) {
    NPC& onceOnly = npcAt(0, 2, 1, 5);
    onceOnly.usable = 7;
    npcAt(1, 2, 1, 6);
    state.setTag(1007);
    faceAndUse(2, 2, UP);
    EXPECT_EQ(state.mode, State::MAP);
}

TEST_F(Talking, InertNeverShowsAnything) {
    npcAt(0, 2, 2, 5, NPC::INERT);
    enter(0, 2, 2);
    // The activation asked for equals the NPC's own and the party stands on its tile, so a plain
    // comparison of the two would wrongly show box 5.
    state.useNPC(NPC::INERT);
    EXPECT_EQ(state.mode, State::MAP);
}

// Step-on NPCs react when a step ends on their tile; use-key NPCs there do not.
TEST_F(Talking, StepOnReactsAfterTheStep) {
    npcAt(0, 3, 2, 9, NPC::STEP_ON);
    enter(0, 2, 2);
    state.walk(RIGHT);
    // A step takes five updates. The first four leave the party on its way, and the fifth ends the
    // step and opens the box.
    for (int update = 0; update < 4; ++update) {
        state.tickMap();
        EXPECT_EQ(state.mode, State::MAP);
    }
    state.tickMap();
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 9);

    map->npcs.clear();
    npcAt(0, 3, 2, 10, NPC::USE_KEY);
    enter(0, 3, 2);
    state.useNPC(NPC::STEP_ON);
    EXPECT_EQ(state.mode, State::MAP);
}

// The two conditions read -1 differently: it makes the jump unconditional but keeps the tag action
// from running. The action runs for 1 even though tag 1 is off.
struct ShowCase {
    const char* what;
    short jumpConditional, jumpParameter;
    short setTagConditional;
    int shown;
    bool tagsSet;
};

TEST_F(Talking, ShowTimeJumpAndTags) {
    const ShowCase cases[] = {
        {"jump always", -1, 12, 0, 12, false},        {"no jump for 0", 0, 12, 1, 3, true},
        {"jump on tag 6", 6, 12, 1, 12, true},        {"jump parameter -1", -1, -1, 1, 3, true},
        {"set-tag condition -1", 0, 0, -1, 3, false}, {"set-tag on tag 6", 0, 0, 6, 3, true},
        {"set-tag on tag 5 off", 0, 0, -5, 3, true},
    };
    for (const ShowCase& c : cases) {
        Textbox& box = *rpg.textboxes[3];
        box.jumpConditional = c.jumpConditional;
        box.jumpParameter = c.jumpParameter;
        box.setTagConditional = c.setTagConditional;
        // The action turns tag 8 on and tag 6 off. In the case that jumps on tag 6 both happen, so
        // the jump condition is read before the action changes that tag.
        box.setTagParameter1 = 8;
        box.setTagParameter2 = -6;
        // The jump target's own actions do not run.
        rpg.textboxes[12]->setTagConditional = 1;
        rpg.textboxes[12]->setTagParameter1 = 9;
        state.tags.clear();
        state.setTag(6);
        state.setRPG(&rpg);
        state.showTextbox(3);
        EXPECT_EQ(state.mode, State::TEXTBOX) << c.what;
        EXPECT_EQ(state.currentTextbox, c.shown) << c.what;
        EXPECT_EQ(state.checkTag(8), c.tagsSet) << c.what;
        EXPECT_EQ(state.checkTag(6), !c.tagsSet) << c.what;
        EXPECT_FALSE(state.checkTag(9)) << c.what;
    }
}

struct DismissCase {
    const char* what;
    bool choicebox;
    int menuItem;
    short jumpAfterConditional, next;
    int mode;
    // The current box number afterwards. Closing leaves it at 2, but a missing next box leaves its
    // own number, 99, although the mode is the map.
    int shown;
};

TEST_F(Talking, DismissGoesOnOrCloses) {
    const DismissCase cases[] = {
        {"next box", false, 1, -1, 4, State::TEXTBOX, 4},
        {"next -1 closes", false, 1, -1, -1, State::MAP, 2},
        {"jump-after 0 closes", false, 1, 0, 4, State::MAP, 2},
        {"jump-after tag 6 on", false, 1, 6, 4, State::TEXTBOX, 4},
        {"jump-after tag 5 off", false, 1, 5, 4, State::MAP, 2},
        {"missing next box", false, 1, -1, 99, State::MAP, 99},
        {"choice 1", true, 1, -1, 4, State::TEXTBOX, 4},
        {"choice 2", true, 2, -1, 4, State::TEXTBOX, 4},
    };
    for (const DismissCase& c : cases) {
        Textbox& box = *rpg.textboxes[2];
        box.choiceboxEnabled = c.choicebox;
        // Item 1 turns tag 10 on and item 2 turns tag 6 off; a box without choices must leave both
        // alone.
        box.choiceTag1 = 10;
        box.choiceTag2 = -6;
        box.jumpAfterConditional = c.jumpAfterConditional;
        box.nextTextbox = c.next;
        state.tags.clear();
        state.setTag(6);
        state.setRPG(&rpg);
        state.showTextbox(2);
        // Set after showing, because opening a box puts the menu back on item 1.
        state.setMenuItem(c.menuItem);
        state.useTextbox();
        EXPECT_EQ(state.mode, c.mode) << c.what;
        EXPECT_EQ(state.currentTextbox, c.shown) << c.what;
        EXPECT_EQ(state.checkTag(10), c.choicebox && c.menuItem == 1) << c.what;
        EXPECT_EQ(state.checkTag(6), !(c.choicebox && c.menuItem == 2)) << c.what;
        if (c.mode == State::TEXTBOX) {
            EXPECT_EQ(state.getMenuItem(), 1);
        }
    }
}

// The second choice's tag action runs before the continue check reads the tags.
TEST_F(Talking, ChoiceTagRunsBeforeTheContinueCheck) {
    Textbox& box = *rpg.textboxes[2];
    box.choiceboxEnabled = true;
    // Tag 11 starts off and only this choice turns it on, so a condition read too early would
    // close the box.
    box.choiceTag2 = 11;
    box.jumpAfterConditional = 11;
    box.nextTextbox = 4;
    state.setRPG(&rpg);
    state.showTextbox(2);
    state.setMenuItem(2);
    state.useTextbox();
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 4);
}

// Text box numbers without a record show nothing and leave for the map.
TEST_F(Talking, MissingTextBoxes) {
    state.setRPG(&rpg);
    for (int n : {20, 500, -3}) {
        state.mode = State::MAP;
        state.showTextbox(n);
        EXPECT_EQ(state.mode, State::MAP) << n;
    }
    // A jump to a missing box: the asked-for box's tags are still set.
    Textbox& box = *rpg.textboxes[1];
    box.jumpConditional = -1;
    box.jumpParameter = 300;
    box.setTagConditional = 1;
    box.setTagParameter1 = 14;
    state.showTextbox(1);
    EXPECT_EQ(state.mode, State::MAP);
    EXPECT_TRUE(state.checkTag(14));

    // Text box mode on a number without a record, forced by hand: dismissing it must still reach
    // the map.
    state.mode = State::TEXTBOX;
    state.currentTextbox = 77;
    state.useTextbox();
    EXPECT_EQ(state.mode, State::MAP);
}
