#pragma once

#include <string>

// A small game written as an archive file for the end-to-end tests. Every colour is plain so a
// screenshot says what is on show:
// - the title backdrop is magenta;
// - map 0 (40 x 25, room for zoom 2) has green tiles in even columns and blue ones in odd columns;
// the party
//   (a red square) starts on tile (10, 8); an NPC (a white square) stands on tile (11, 9)
//   and shows text box 1, an opaque teal box with the line "HELLO";
// - map 1 is all yellow.
bool writeSampleArchive(const std::string& path, std::string* error);

namespace sample {
// Master palette indices of the colours above.
enum Colour { BLACK = 0, MAGENTA = 1, GREEN = 2, BLUE = 3, YELLOW = 4, RED = 5, WHITE = 6 };
} // namespace sample

// Two maps joined by a two-way door, for walking through it: map 0 (12 x 10, all green) has
// door 0 on tile (4, 4); map 1 (12 x 10, all blue) has door 0 on tile (5, 4), with a wall on
// that tile's right side, leading back. The party (red) starts on tile (3, 4) of map 0, one step
// left of the door; the title backdrop is magenta.
bool writeDoorArchive(const std::string& path, std::string* error);
