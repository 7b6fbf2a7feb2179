#pragma once

// Small game databases built record by record, and a State playing on them.

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "support/placement_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine_test {

// A map of the given size: an all-zero tilemap, passability and zone layer of that size.
inline Map& addMap(RPG& rpg, short width, short height) {
    Map& map = *rpg.maps[rpg.maps.getSize()];
    map.tilemap.base.resize(width, height);
    map.passability.resize(width, height);
    map.zones.resize(width, height);
    return map;
}

inline void setCell(Layer& layer, int x, int y, int value) {
    layer.row(y)[x] = static_cast<unsigned char>(value);
}

// NPC definition number map.npcs.size() before the call; moves nowhere unless told to.
inline NPC& addNPC(Map& map, short textbox = 0, NPC::Activation activation = NPC::USE_KEY) {
    auto npc = std::make_unique<NPC>();
    npc->textbox = textbox;
    npc->activation = static_cast<short>(activation);
    map.npcs.push_back(std::move(npc));
    return *map.npcs.back();
}

inline DoorLocation& setDoor(Map& map, int number, short x, short y, bool enabled = true) {
    DoorLocation& door = map.doors[number];
    door.setX(x);
    door.setY(y);
    door.setEnabled(enabled);
    return door;
}

// A text box that closes to the map on dismiss unless told otherwise.
inline Textbox& addTextbox(RPG& rpg) {
    auto textbox = std::make_unique<Textbox>();
    textbox->jumpParameter = -1;
    textbox->nextTextbox = -1;
    rpg.textboxes.push_back(std::move(textbox));
    return *rpg.textboxes.back();
}

// A text box that goes on to `next` when dismissed.
inline Textbox& addChainedTextbox(RPG& rpg, short next) {
    Textbox& textbox = addTextbox(rpg);
    textbox.jumpAfterConditional = -1;
    textbox.nextTextbox = next;
    return textbox;
}

inline Enemy& addEnemy(RPG& rpg, short picture) {
    auto enemy = std::make_unique<Enemy>();
    enemy->picture = picture;
    rpg.enemies.push_back(std::move(enemy));
    return *rpg.enemies.back();
}

struct Slot {
    short storedEnemy; // enemy number + 1, 0 for an empty slot
    short x;
    short y;
};

inline EnemyFormation& addFormation(RPG& rpg, short backdrop, std::vector<Slot> slots) {
    auto formation = std::make_unique<EnemyFormation>();
    formation->backdrop = backdrop;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        formation->enemies[i] = slots[i].storedEnemy;
        formation->posX[i] = slots[i].x;
        formation->posY[i] = slots[i].y;
    }
    rpg.formations.push_back(std::move(formation));
    return *rpg.formations.back();
}

// A formation set whose every random choice is `formation`.
inline EnemyFormationSet& addFormationSet(RPG& rpg, short frequency, short formation) {
    auto set = std::make_unique<EnemyFormationSet>();
    set->battleFrequency = frequency;
    set->formations[0] = static_cast<short>(formation + 1);
    rpg.formationSets.push_back(std::move(set));
    return *rpg.formationSets.back();
}

// A game whose state plays on map `map`: the party put on (x, y) and the map entered as a door
// transfer does it, the party's first step completed, in MAP mode.
class Game : public ::testing::Test {
  protected:
    void enter(int map, short x, short y) {
        state.setRPG(&rpg);
        state.mode = State::MAP;
        state.currentMap = map;
        state.partyPosition = Point2D(static_cast<short>(x * 20), static_cast<short>(y * 20));
        state.cameraPosition = state.partyPosition;
        state.clearTrail();
        state.initMap();
        state.move(x, y);
        state.moved();
    }

    // An arrow key followed by the five map updates of the glide.
    bool step(int direction) {
        Point2D before = state.partyPosition;
        state.walk(direction);
        for (int i = 0; i < 5; ++i) {
            state.tickMap();
        }
        return state.partyPosition != before;
    }

    Point2D partyTile() const {
        return Point2D(static_cast<short>(state.partyPosition.x / 20),
                       static_cast<short>(state.partyPosition.y / 20));
    }

    const std::vector<short>& occupants(int x, int y) const { return state.tileOccupants[x][y]; }

    RPG rpg;
    State state;
};

} // namespace engine_test
