#pragma once

#include "rgba_image.hpp"

#include <string>

class RPG;

// Pictures of a game's parts, composed in software, one picture pixel per PNG pixel. Each
// answers false, with what the game does have in `problem`, when the number names nothing.

// The whole of map `number`: every layer and every NPC placement at its start, 20 x 20 pixels
// per tile; the NPCs with show-if conditions (shown only while their tags hold) framed in
// magenta.
bool renderWholeMap(RPG& rpg, int number, RgbaImage& out, std::string* problem);
// Backdrop `number`, 320 x 200.
bool renderBackdrop(RPG& rpg, int number, RgbaImage& out, std::string* problem);
// The 160 tiles of tileset `number` as 16 columns of 10 rows, clear where a tile is.
bool renderTileset(RPG& rpg, int number, RgbaImage& out, std::string* problem);

// The kinds of sprite sheets.
enum class SpriteKind { WALKABOUT, ENEMY_SMALL, ENEMY_MEDIUM, ENEMY_LARGE };
// The names of the kinds on the command line, "walkabout" and so on; false for another name.
bool spriteKindNamed(const std::string& name, SpriteKind& kind);
// Every frame of sprite `number` of that kind in palette `palette`, side by side (a walkabout
// set: up, right, down, left, two frames each), clear where the sprite is.
bool renderSprites(RPG& rpg, SpriteKind kind, int number, int palette, RgbaImage& out,
                   std::string* problem);

// "the game has NOUN 0 to N - 1" or "the game has no NOUN".
std::string whatExists(const std::string& noun, std::size_t count);
