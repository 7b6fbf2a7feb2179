/*
 * Answers movement questions from map data without changing it: walledIn tries canStepOff in all
 * four directions, while leadsTo scans the first links of the doors.
 */
#include "map_exits.hpp"

#include "map.hpp"

bool canStepOff(const Map& map, int x, int y, int direction) {
    // Walls come from the passability layer, edges from the tilemap's size; a cell outside the
    // layer reads as 0, so it has no walls.
    const Layer& walls = map.passability;
    int width = map.tilemap.getWidth();
    int height = map.tilemap.getHeight();
    bool wrap = map.getEdgeMode() == 1;
    int own = walls.getTile(x, y);
    int tx = x;
    int ty = y;
    switch (direction) {
    case 0:
        // Either tile can hold the wall: going up from (3, 5), bit 1 at (3, 5) or bit 4 at (3, 4)
        // stops the step.
        if ((own & 1) || (y != 0 && (walls.getTile(x, y - 1) & 4))) {
            return false;
        }
        // Without wrapping, row 0 leads to itself, which the last test refuses; so does wrapping
        // on a map one row high.
        ty = y == 0 ? (wrap ? height - 1 : 0) : y - 1;
        break;
    case 1:
        if ((own & 2) || (x + 1 < walls.getWidth() && (walls.getTile(x + 1, y) & 8))) {
            return false;
        }
        tx = x + 1 == width ? (wrap ? 0 : width - 1) : x + 1;
        break;
    case 2:
        if ((own & 4) || (y + 1 < walls.getHeight() && (walls.getTile(x, y + 1) & 1))) {
            return false;
        }
        ty = y + 1 == height ? (wrap ? 0 : height - 1) : y + 1;
        break;
    case 3:
        if ((own & 8) || (x != 0 && (walls.getTile(x - 1, y) & 2))) {
            return false;
        }
        tx = x == 0 ? (wrap ? width - 1 : 0) : x - 1;
        break;
    default:
        return false;
    }
    // A step that ends where it began is refused: the mover's own place is taken.
    return tx != x || ty != y;
}

bool walledIn(const Map& map, int x, int y) {
    for (int direction = 0; direction < 4; ++direction) {
        if (canStepOff(map, x, y, direction)) {
            return false;
        }
    }
    return true;
}

bool leadsTo(const Map& map, unsigned number) {
    for (const DoorLocation& door : map.doors) {
        if (door.isEnabled() && !door.links.empty() &&
            door.links.front().destMap == static_cast<short>(number)) {
            return true;
        }
    }
    return false;
}
