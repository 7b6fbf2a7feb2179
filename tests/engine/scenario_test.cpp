#include "engine_fixture.hpp"

using namespace engine_test;

namespace {

enum { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

// A village of 8 x 6 tiles: a wall east of (4, 1), an elder on (4, 3), a door on (6, 1) to a
// field of 6 x 4 whose row 2 is a battle zone.
class Scenario : public Game {
  protected:
    void SetUp() override {
        Map& village = addMap(rpg, 8, 6);
        setCell(village.passability, 4, 1, 2);
        NPC& elder = addNPC(village, 1);
        elder.moveType = 0;
        place(village, 0, 0, 4, 3);
        setDoor(village, 0, 6, 1).links.push_back(DoorLink(2, 1, 0, 0));

        Map& field = addMap(rpg, 6, 4);
        setDoor(field, 2, 1, 1);
        for (int x = 0; x < 6; ++x) {
            setCell(field.zones, x, 2, 1);
        }

        addTextbox(rpg);                          // 0: never shown
        Textbox& ask = addChainedTextbox(rpg, 2); // 1: "Will you help?"
        ask.choiceboxEnabled = true;
        ask.choiceTag1 = 20;
        ask.choiceTag2 = -20;
        Textbox& thanks = addTextbox(rpg); // 2: closes to the map
        thanks.setTagConditional = 20;
        thanks.setTagParameter1 = 21;

        addEnemy(rpg, 3);
        addFormation(rpg, 9, {{1, 120, 50}});
        addFormationSet(rpg, 40, 0);

        rpg.general.startX = 1;
        rpg.general.startY = 1;
        state.startGame(&rpg);
    }
};

} // namespace

TEST_F(Scenario, AShortGame) {
    ASSERT_EQ(state.mode, State::TITLE);
    EXPECT_EQ(state.partyPosition, Point2D(20, 20));
    state.mode = State::MAP; // the action key on the title screen

    // Three tiles east, then the wall.
    for (int x = 2; x <= 4; ++x) {
        ASSERT_TRUE(step(RIGHT));
        EXPECT_EQ(partyTile(), Point2D(static_cast<short>(x), 1));
        EXPECT_TRUE(state.standing());
        EXPECT_EQ(state.mode, State::MAP);
    }
    EXPECT_EQ(state.trail.size(), 4u);
    EXPECT_FALSE(step(RIGHT));
    EXPECT_EQ(partyTile(), Point2D(4, 1));
    EXPECT_EQ(state.partyDirection, RIGHT);

    // Down to the elder, who blocks, and talk: the choice, then the second box.
    ASSERT_TRUE(step(DOWN));
    EXPECT_FALSE(step(DOWN));
    EXPECT_EQ(partyTile(), Point2D(4, 2));
    state.useNPC(NPC::USE_KEY);
    ASSERT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 1);
    state.setMenuItem(state.getMenuItem() == 1 ? 2 : 1);
    state.setMenuItem(state.getMenuItem() == 1 ? 2 : 1);
    EXPECT_EQ(state.getMenuItem(), 1);
    state.useTextbox();
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 2);
    EXPECT_TRUE(state.checkTag(20));
    EXPECT_TRUE(state.checkTag(21)); // the second box's show-time action
    state.useTextbox();
    EXPECT_EQ(state.mode, State::MAP);

    // Round the wall to the door on (6, 1), which leads to door 2 of the field.
    for (int direction : {RIGHT, RIGHT, UP}) {
        ASSERT_TRUE(step(direction));
    }
    EXPECT_EQ(state.currentMap, 1);
    EXPECT_EQ(partyTile(), Point2D(1, 1));
    EXPECT_EQ(state.mapSize, Point2D(6, 4));
    EXPECT_TRUE(state.standing());
    EXPECT_EQ(state.mode, State::MAP);

    // Into the battle zone: frequency 40 counts the steps down.
    state.battleTrigger = 79;
    ASSERT_TRUE(step(DOWN));
    EXPECT_EQ(state.battleTrigger, 39);
    EXPECT_EQ(state.mode, State::MAP);
    ASSERT_TRUE(step(RIGHT));
    ASSERT_EQ(state.mode, State::BATTLE);
    EXPECT_GE(state.battleTrigger, 60);
    EXPECT_EQ(state.getBackdrop(), 9);
    ASSERT_NE(state.getEnemyInstance(0), nullptr);
    EXPECT_EQ(state.getEnemyInstance(0)->getPos(), Point2D(120, 50));
    EXPECT_EQ(state.getEnemyInstance(1), nullptr);

    // The action key ends a random battle on the map where it started.
    state.endBattle();
    EXPECT_EQ(state.mode, State::MAP);
    EXPECT_EQ(partyTile(), Point2D(2, 2));
}

// A text box battle is shown; ending it goes on with the chain where it would have gone.
TEST_F(Scenario, BattleFromATextBoxThenTheChainGoesOn) {
    Textbox& ask = *rpg.textboxes[1];
    ask.battleConditional = 20; // only when help was promised before
    ask.enemyFormation = 0;
    state.mode = State::MAP;
    state.setTag(20);
    state.showTextbox(1);
    state.useTextbox();
    ASSERT_EQ(state.mode, State::BATTLE);
    EXPECT_EQ(state.getBackdrop(), 9);
    state.endBattle();
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 2);
    state.useTextbox();
    EXPECT_EQ(state.mode, State::MAP);

    // A battle from the last box of a chain returns to the map.
    rpg.textboxes[2]->battleConditional = -1;
    state.showTextbox(2);
    state.useTextbox();
    ASSERT_EQ(state.mode, State::BATTLE);
    state.endBattle();
    EXPECT_EQ(state.mode, State::MAP);

    // With a formation that does not exist there is no battle and the chain goes on at once.
    ask.enemyFormation = 7;
    state.showTextbox(1);
    state.useTextbox();
    EXPECT_EQ(state.mode, State::TEXTBOX);
    EXPECT_EQ(state.currentTextbox, 2);
}
