#pragma once

class Map;

// Whether the party could step off tile (x, y) of the map in direction 0 up, 1 right, 2 down or
// 3 left, by the walking rules: a wall on either side of the border stops it, and so does an
// edge that does not wrap around.
bool canStepOff(const Map& map, int x, int y, int direction);
// No direction leads off the tile: whoever stands there can never move.
bool walledIn(const Map& map, int x, int y);
// Whether an enabled door of the map leads to map `number`: a door from there has a way back.
bool leadsTo(const Map& map, unsigned number);
