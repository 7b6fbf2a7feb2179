/*
 * Moves the party and the NPCs tile by tile and shows the party's steps as a glide over several
 * ticks. walk asks moveMap for the next tile, and move puts that tile's pixel position last on the
 * trail. Each updateMap brings partyPosition nearer to it, and moved reports the arrival once, on
 * which tickMap tries the door and the step-on NPCs. A mover takes its new tile in tileOccupants
 * when the step begins, not when the glide ends, so others already find it occupied.
 */
#include "engine/state.hpp"

#include "data/rpg.hpp"
#include "world/geometry.hpp"

#include <algorithm>
#include <cstdlib>

namespace {

using geometry::wallDown;
using geometry::wallLeft;
using geometry::wallRight;
using geometry::wallUp;
using enum geometry::Direction;

// Relies on the directions running from 0 to 3 in the order UP, RIGHT, DOWN, LEFT, as the turns
// below do.
bool isDirection(int direction) {
    return direction >= UP && direction <= LEFT;
}

// Whether a wall of the mover's tile or of its neighbour stops a step out of (x, y).
bool wallBlocks(const Layer& walls, int x, int y, int direction) {
    // Either side's wall is enough. The neighbour is asked only when it lies inside the map; at
    // the edge just the mover's own tile counts.
    switch (direction) {
    case UP:
        return (walls.getTile(x, y) & wallUp) || (y != 0 && (walls.getTile(x, y - 1) & wallDown));
    case RIGHT:
        return (walls.getTile(x, y) & wallRight) ||
               (x + 1 < walls.getWidth() && (walls.getTile(x + 1, y) & wallLeft));
    case DOWN:
        return (walls.getTile(x, y) & wallDown) ||
               (y + 1 < walls.getHeight() && (walls.getTile(x, y + 1) & wallUp));
    case LEFT:
        return (walls.getTile(x, y) & wallLeft) ||
               (x != 0 && (walls.getTile(x - 1, y) & wallRight));
    default:
        return false;
    }
}

// One tile in `direction`; at the edge the mover wraps round on a wrapping map and stays
// otherwise.
void stepTile(int direction, bool wraps, int width, int height, int& x, int& y) {
    switch (direction) {
    case UP:
        if (y == 0) {
            y = wraps ? height - 1 : 0;
        } else {
            --y;
        }
        break;
    case RIGHT:
        // With a width of 10, a step right from x = 9 gives 10, which becomes 0 on a wrapping map
        // and 9 otherwise.
        if (++x == width) {
            x = wraps ? 0 : width - 1;
        }
        break;
    case DOWN:
        if (++y == height) {
            y = wraps ? 0 : height - 1;
        }
        break;
    case LEFT:
        if (x == 0) {
            x = wraps ? width - 1 : 0;
        } else {
            --x;
        }
        break;
    default:
        break;
    }
}

constexpr int wrappingEdge = 1;

// The direction an NPC of move type 2 to 5 faces after a refused step.
short turnAfterRefusal(int moveType, short direction) {
    if (moveType == 5) {
        return static_cast<short>(std::rand() % 4);
    }
    if (!isDirection(direction)) {
        return direction;
    }
    // From RIGHT (1), type 2 turns back to LEFT (3), type 3 clockwise to DOWN (2) and type 4 the
    // other way to UP (0). Adding 3 instead of taking 1 away keeps the remainder from going
    // negative.
    switch (moveType) {
    case 2:
        return static_cast<short>((direction + 2) % 4);
    case 3:
        return static_cast<short>((direction + 1) % 4);
    case 4:
        return static_cast<short>((direction + 3) % 4);
    default:
        return direction;
    }
}

// Moves `from` at most `speed` towards `to`, so that a target off the speed's grid is still met.
short glide(short from, short to, int speed) {
    // From 18 to 20 at speed 4 the distance is 2, so the step is 2 and the result 20, not 22.
    // Without the limit the position could swing around the target and the step would not
    // complete.
    int distance = std::abs(to - from);
    int step = std::min(speed, distance);
    return static_cast<short>(from < to ? from + step : from - step);
}

} // namespace

bool State::blocks(const Map& map, short entry) const {
    if (entry < 0) {
        return true;
    }
    return npcPresence(map, entry).blocking;
}

// x and y hold the mover's tile on entry and the tile aimed at on return, even when the step is
// refused for an occupant. A caller that tries again has to restore them first.
bool State::moveMap(int who, int direction, int& x, int& y) {
    Map* map = currentMapRecord();
    if (!map) {
        return false;
    }
    NPCLocation* location = nullptr;
    const NPC* npc = nullptr;
    if (who != partyEntry) {
        npc = placedNPC(*map, who);
        if (!npc) {
            return false;
        }
        location = map->npcLocations.at(static_cast<unsigned>(who));
    }

    const int fromX = x;
    const int fromY = y;
    bool blocked = wallBlocks(map->passability, fromX, fromY, direction);
    // The NPC turns even if the step is then refused, so it faces what stopped it.
    if (location && isDirection(direction)) {
        location->direction = static_cast<short>(direction);
    }
    int steps = 0;
    if (!blocked) {
        if (npc && npc->getSpeed() != 0) {
            // The number of updates the NPC spends showing this step before it decides again.
            steps = tilePixels / npc->getSpeed();
        }
        stepTile(direction, map->getEdgeMode() == wrappingEdge, map->tilemap.getWidth(),
                 map->tilemap.getHeight(), x, y);
    }

    if (!tileOccupants.inside(fromX, fromY) || !tileOccupants.inside(x, y)) {
        return false;
    }
    // After a wall or a closed edge, x and y still name the mover's own tile. The party then meets
    // its own entry, which blocks, and so the bump is refused here.
    for (short entry : occupantsAt(x, y)) {
        if (blocks(*map, entry)) {
            return false;
        }
    }

    const short mover = static_cast<short>(who);
    // Removal comes before the new entry is added: when both tiles are the same, the reverse order
    // would take the new entry away too.
    if (removeOccupant(fromX, fromY, mover) && location) {
        location->stepsLeft = static_cast<short>(steps);
    }
    if (location) {
        location->x = static_cast<short>(x);
        location->y = static_cast<short>(y);
    }
    addOccupant(x, y, mover);
    return true;
}

// Takes tile coordinates and stores pixels. Beyond trailLength positions the oldest is dropped.
void State::move(short x, short y) {
    moving = true;
    if (trail.size() >= trailLength) {
        trail.pop_front();
    }
    trail.push_back(
        Point2D(static_cast<short>(x * tilePixels), static_cast<short>(y * tilePixels)));
}

bool State::standing() const {
    return trail.empty() || partyPosition == trail.back();
}

bool State::moved() {
    if (!moving || trail.empty() || partyPosition != trail.back()) {
        return false;
    }
    // Cleared so that one step is reported once, however many ticks the party then stands.
    moving = false;
    checkRandomBattle();
    return true;
}

void State::clearTrail() {
    trail.clear();
}

void State::updateMap() {
    if (Map* map = currentMapRecord()) {
        for (short i : placedNPCs) {
            NPCLocation& location = *map->npcLocations.at(static_cast<unsigned>(i));
            const NPC* npc = placedNPC(*map, i);
            if (!npc || location.y < 0) {
                continue;
            }
            int r = std::rand();
            if (npc->getSpeed() != 0 && location.stepsLeft != 0) {
                // Still showing its last step: no new decision until the count runs out.
                location.stepsLeft = static_cast<short>(location.stepsLeft - 1);
            } else {
                decideNPCMove(*map, i, r);
            }
            if (npc->getSpeed() == 0 || npc->getMoveType() == 0) {
                location.frame = 0;
            } else {
                location.frame = location.frame == 1 ? 0 : static_cast<short>(location.frame + 1);
            }
        }
    }
    // The camera is set after the glide; set before it, it would trail the party by one tick.
    glideParty();
    cameraPosition = partyPosition;
}

void State::decideNPCMove(Map& map, int placement, int r) {
    NPCLocation& location = *map.npcLocations.at(static_cast<unsigned>(placement));
    int moveType = placedNPC(map, placement)->getMoveType();
    int x = location.x;
    int y = location.y;
    if (moveType == 1) {
        // Only remainders 0 to 3 of 16 go on, so the NPC tries to move in about one decision out
        // of four.
        if (r % 16 > 3) {
            return;
        }
        for (int j = 0; j < 4; ++j) {
            // With r = 18 the order is 2, 3, 0, 1: DOWN first, then the rest clockwise until one
            // step succeeds.
            if (moveMap(placement, (r % 4 + j) % 4, x, y)) {
                return;
            }
            x = location.x;
            y = location.y;
        }
    } else if (moveType >= 2 && moveType <= 5) {
        if (!moveMap(placement, location.direction, x, y)) {
            location.direction = turnAfterRefusal(moveType, location.direction);
        }
    }
}

void State::glideParty() {
    if (trail.empty() || partyPosition == trail.back()) {
        return;
    }
    const Point2D target = trail.back();
    if (partyPosition.x != target.x) {
        // Compared before x changes, since after the last glide both are equal. If y differs as
        // well, its direction replaces this one.
        partyDirection = partyPosition.x < target.x ? RIGHT : LEFT;
        partyPosition.x = glide(partyPosition.x, target.x, partySpeed);
    }
    if (partyPosition.y != target.y) {
        partyDirection = partyPosition.y < target.y ? DOWN : UP;
        partyPosition.y = glide(partyPosition.y, target.y, partySpeed);
    }
    partyFrame = static_cast<short>(partyFrame + 1);
    if (partyFrame == 2) {
        partyFrame = 0;
    }
}

void State::walk(int direction) {
    // In mid-step the key is ignored altogether, the turn included. A standing party turns even
    // when the step is refused.
    if (!standing()) {
        return;
    }
    int x = partyTileX();
    int y = partyTileY();
    if (moveMap(partyEntry, direction, x, y)) {
        move(static_cast<short>(x), static_cast<short>(y));
    }
    partyDirection = static_cast<short>(direction);
}

void State::tickMap() {
    updateMap();
    if (!moved()) {
        return;
    }
    if (useDoor()) {
        clearTrail(); // before initMap, which enters the party on its arrival tile
        initMap();
        // A step onto the arrival tile, completed at once by moved(), so the battle countdown also
        // runs for the new map. The step-on check below then looks at that tile.
        move(static_cast<short>(partyTileX()), static_cast<short>(partyTileY()));
        moved();
    }
    useNPC(NPC::STEP_ON);
    useNPC(NPC::INERT);
}
