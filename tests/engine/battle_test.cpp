/*
 * Battles are tested from both ends: loadBattle called directly with a formation number, and
 * battles that start from walking. On foot, a completed step looks up the zone value under the
 * party, takes the formation set it names and lowers battleTrigger by that set's frequency. The
 * fixture's enter has to come first, since it attaches the database and builds the map state, and
 * step then walks one tile. The last test covers the enemy and hero instance types alone.
 */
#include "engine_fixture.hpp"

#include "engine/hero_instance.hpp"

#include <climits>

using namespace engine_test;

namespace {

enum { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

class Battles : public Game {
  protected:
    void SetUp() override {
        map = &addMap(rpg, 8, 3);
        addEnemy(rpg, 11);
        addEnemy(rpg, 22);
        // The empty slot lies between two filled ones so that the tests can see whether enemies
        // are packed together.
        addFormation(rpg, 5, {{1, 100, 40}, {0, 0, 0}, {2, 30, 60}}); // formation 0
        addFormation(rpg, 6, {{2, 1, 2}});                            // formation 1
    }

    Map* map = nullptr;
};

} // namespace

TEST_F(Battles, LoadBattlePlacesTheFormationsEnemies) {
    state.setRPG(&rpg);
    state.loadBattle(0);
    EXPECT_EQ(state.mode, State::BATTLE);
    EXPECT_EQ(state.getBackdrop(), 5);
    ASSERT_NE(state.getEnemyInstance(0), nullptr);
    ASSERT_NE(state.getEnemyInstance(1), nullptr);
    EXPECT_EQ(state.getEnemyInstance(0)->getPicture(), 11);
    EXPECT_EQ(state.getEnemyInstance(0)->getPos(), Point2D(100, 40));
    // This enemy comes from slot 2 but is instance 1, because empty slots take no instance number.
    EXPECT_EQ(state.getEnemyInstance(1)->getPicture(), 22);
    EXPECT_EQ(state.getEnemyInstance(1)->getPos(), Point2D(30, 60));
    EXPECT_EQ(state.getEnemyInstance(2), nullptr);
    EXPECT_EQ(state.getEnemyInstance(-1), nullptr);

    state.loadBattle(1);
    EXPECT_EQ(state.getBackdrop(), 6);
    ASSERT_NE(state.getEnemyInstance(0), nullptr);
    EXPECT_EQ(state.getEnemyInstance(0)->getPicture(), 22);
    // The first battle had two enemies and this one has a single enemy, so nothing may be left
    // over from the earlier load.
    EXPECT_EQ(state.getEnemyInstance(1), nullptr);
}

// Slot 0 holding 1 is enemy 0; slot 1 holding 0 is empty.
TEST_F(Battles, EmptySlotsAndMissingEnemiesAreSkipped) {
    // SetUp already added two formations, so this is number 2. Stored 9 would be enemy 8, which
    // does not exist, and -32768 - 1 does not fit in a short.
    addFormation(rpg, 0, {{1, 7, 8}, {0, 50, 50}, {9, 1, 1}, {-3, 2, 2}, {-32768, 3, 3}});
    state.setRPG(&rpg);
    state.loadBattle(2);
    ASSERT_NE(state.getEnemyInstance(0), nullptr);
    EXPECT_EQ(state.getEnemyInstance(0)->getPicture(), 11);
    EXPECT_EQ(state.getEnemyInstance(0)->getPos(), Point2D(7, 8));
    EXPECT_EQ(state.getEnemyInstance(1), nullptr);
}

TEST_F(Battles, MissingFormationKeepsThePreviousBattle) {
    state.setRPG(&rpg);
    state.loadBattle(0);
    // Number 2 is the first one past the two formations. The mode returns to MAP, while the
    // enemies and backdrop of formation 0 stay.
    for (int formation : {2, -1, 1000}) {
        state.loadBattle(formation);
        EXPECT_EQ(state.mode, State::MAP);
        ASSERT_NE(state.getEnemyInstance(0), nullptr);
        EXPECT_EQ(state.getEnemyInstance(0)->getPicture(), 11);
        EXPECT_EQ(state.getBackdrop(), 5);
    }
}

TEST_F(Battles, ResetBattleTriggerRange) {
    // The value is random, so many draws are checked against both ends of the range.
    for (int i = 0; i < 500; ++i) {
        state.resetBattleTrigger();
        ASSERT_GE(state.battleTrigger, 60);
        ASSERT_LE(state.battleTrigger, 99);
    }
}

// Zone value 3 is formation set 2; with frequency 25 from 60 the steps leave 35, 10, and the
// third starts a battle.
TEST_F(Battles, RandomBattleCountdown) {
    // Sets 0 and 1 have frequency 1, so picking either by mistake would leave 59 after the first
    // step instead of 35.
    addFormationSet(rpg, 1, 1);
    addFormationSet(rpg, 1, 1);
    addFormationSet(rpg, 25, 1);
    for (int x = 1; x < 8; ++x) {
        setCell(map->zones, x, 1, 3);
    }
    enter(0, 0, 1);
    state.battleTrigger = 60;
    ASSERT_TRUE(step(RIGHT));
    EXPECT_EQ(state.battleTrigger, 35);
    ASSERT_TRUE(step(RIGHT));
    EXPECT_EQ(state.battleTrigger, 10);
    EXPECT_EQ(state.mode, State::MAP);
    ASSERT_TRUE(step(RIGHT));
    EXPECT_EQ(state.mode, State::BATTLE);
    // The third step takes 10 below zero, which starts the battle and draws a new countdown.
    EXPECT_GE(state.battleTrigger, 60);
    EXPECT_LE(state.battleTrigger, 99);
    EXPECT_EQ(state.getBackdrop(), 6);
    state.endBattle();
    EXPECT_EQ(state.mode, State::MAP);
}

struct CountdownCase {
    const char* what;
    int zone;
    short frequency;
    int after; // battleTrigger after one step from 60
};

TEST_F(Battles, CountdownCases) {
    // The frequency is subtracted, so -7 gives 60 + 7 = 67. Zone value 9 means set 8, but just set
    // 0 exists.
    const CountdownCase cases[] = {
        {"zone 0", 0, 25, 60},
        {"frequency 0", 1, 0, 60},
        {"negative frequency grows", 1, -7, 67},
        {"zone without a set", 9, 25, 60},
    };
    for (const CountdownCase& c : cases) {
        rpg.formationSets.clear();
        addFormationSet(rpg, c.frequency, 0);
        map->zones.resize(8, 3);
        setCell(map->zones, 1, 1, c.zone);
        enter(0, 0, 1);
        state.battleTrigger = 60;
        ASSERT_TRUE(step(RIGHT));
        EXPECT_EQ(state.battleTrigger, c.after) << c.what;
        EXPECT_EQ(state.mode, State::MAP) << c.what;
    }
}

// A countdown that keeps growing stops at the top of its range instead of overflowing.
TEST_F(Battles, GrowingCountdownSaturates) {
    addFormationSet(rpg, -32768, 0);
    setCell(map->zones, 1, 1, 1);
    enter(0, 1, 1);
    // Set after enter, because enter completes a step on this same tile and so already runs the
    // countdown once.
    state.battleTrigger = INT_MAX - 5;
    // A step onto the party's own tile finishes at once, so moved runs the countdown without a
    // glide. Subtracting -32768 would pass INT_MAX by far.
    state.move(1, 1);
    state.moved();
    EXPECT_EQ(state.battleTrigger, INT_MAX);
}

// The zone layer answers 0 outside itself, so a smaller layer gives no battles beyond it.
TEST_F(Battles, ZoneLayerSmallerThanTheMap) {
    addFormationSet(rpg, 100, 0);
    map->zones.resize(1, 1);
    setCell(map->zones, 0, 0, 1);
    enter(0, 3, 1);
    // Frequency 100 exceeds 60, so if the layer's one cell counted for tile (4, 1), this step
    // would start a battle.
    state.battleTrigger = 60;
    ASSERT_TRUE(step(RIGHT));
    EXPECT_EQ(state.battleTrigger, 60);
}

TEST(BattleInstances, EnemyAndHeroInstances) {
    Enemy enemy;
    enemy.picture = 3;
    enemy.size = 1;
    EnemyInstance placed(enemy, Point2D(4, 5));
    EXPECT_EQ(static_cast<const Enemy&>(placed), enemy);
    EXPECT_EQ(placed.getPos(), Point2D(4, 5));
    EnemyInstance copy(placed);
    EXPECT_EQ(copy, placed);
    // Moved after the equality check, since the copy has its own position.
    copy.setPos(Point2D(9, 9));
    EXPECT_EQ(copy.getPos(), Point2D(9, 9));
    EXPECT_EQ(EnemyInstance().getPos(), Point2D());

    HeroInstance hero;
    EXPECT_EQ(hero.extra1, 0);
    EXPECT_EQ(hero.extra2, 0);
    hero.walkaboutSprite = 2;
    hero.extra2 = 8;
    EXPECT_EQ(HeroInstance(hero), hero);
}
