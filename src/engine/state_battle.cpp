/*
 * Moves the game into and out of battle and counts down to random ones. Each completed step in a
 * zone lowers battleTrigger by the frequency of the zone's set; at 0 or below a new countdown is
 * drawn and loadBattle runs.
 */
#include "engine/state.hpp"

#include "data/rpg.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

void State::loadBattle(int formation) {
    // Cleared on each load, so useTextbox must store the box to follow after this call.
    textboxAfterBattle = -1;
    mode = BATTLE;
    const EnemyFormation* battle = rpg ? rpg->getEnemyFormation(formation) : nullptr;
    if (!battle) {
        mode = MAP;
        return;
    }
    backdrop = battle->getBackdrop();
    enemies.clear();
    for (int slot = 0; slot < EnemyFormation::slots; ++slot) {
        // A slot that names no enemy of the database stays empty.
        const Enemy* enemy =
            battle->getEnemy(slot) < 0 ? nullptr : rpg->getEnemy(battle->getEnemy(slot));
        if (enemy) {
            Point2D position(static_cast<short>(battle->getPosX(slot)),
                             static_cast<short>(battle->getPosY(slot)));
            // Empty slots are skipped, so indexes close up: with slots 0 and 2 filled, the enemies
            // are 0 and 1.
            enemies.push_back(std::make_unique<EnemyInstance>(*enemy, position));
        }
    }
}

void State::resetBattleTrigger() {
    // A value from 60 to 99.
    battleTrigger = std::rand() % 40 + 60;
}

const EnemyInstance* State::getEnemyInstance(int i) const {
    // The cast turns a negative i into a large number, which fails the same test.
    return static_cast<unsigned>(i) < enemies.size() ? enemies[static_cast<unsigned>(i)].get()
                                                     : nullptr;
}

EnemyInstance* State::getEnemyInstance(int i) {
    return const_cast<EnemyInstance*>(std::as_const(*this).getEnemyInstance(i));
}

void State::endBattle() {
    int next = textboxAfterBattle;
    textboxAfterBattle = -1;
    if (next < 0) {
        mode = MAP;
    } else {
        showTextbox(next);
    }
}

void State::checkRandomBattle() {
    const Map* map = currentMapRecord();
    if (!map) {
        return;
    }
    int zone = map->zones.getTile(partyTileX(), partyTileY());
    if (zone == 0) {
        return;
    }
    // Zone 0 means no battles, so zone 3 uses set 2.
    const EnemyFormationSet* set = rpg->getEnemyFormationSet(zone - 1);
    if (!set) {
        return;
    }
    // A negative frequency makes the countdown grow; it stops at the top of the range.
    long long left = static_cast<long long>(battleTrigger) - set->getBattleFrequency();
    battleTrigger = static_cast<int>(std::min<long long>(left, INT_MAX));
    // From 70 with a frequency of 30, the countdown goes 40, 10, -20: the third step starts the
    // battle.
    if (battleTrigger > 0) {
        return;
    }
    resetBattleTrigger();
    loadBattle(set->getRandomBattleFormation());
}
