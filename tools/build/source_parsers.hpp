#pragma once

#include "game_build.hpp"
#include "source_text.hpp"

#include <filesystem>
#include <functional>
#include <string>

// The readers of the blocks of the game format. Each takes its keyword line from the cursor and
// what belongs to it; a block's body ends where the next top-level keyword starts.

bool isTopLevelKeyword(const std::string& word);
// Skips blank lines and tells whether the next line still belongs to the current block.
bool moreInBlock(SourceCursor& cursor);

// "walls DIRECTION..." or "front" at word `at` of a tile or legend line; moves `at` past them.
unsigned char readWallOptions(const SourceLine& line, std::size_t& at);
// up, right, down, left as 0..3.
int directionNumber(const SourceLine& line, std::size_t at);

// Fails at `place` when the font, if it has been read, draws nothing for a character of `text`.
void checkFontDraws(const GameBuild& game, const std::string& text, const SourcePlace& place);

void readColor(GameBuild& game, const SourceLine& line);
void readPalette(GameBuild& game, const SourceLine& line);
void readGlyphs(GameBuild& game, SourceCursor& cursor);
void readTile(GameBuild& game, SourceCursor& cursor);
void readAnimation(GameBuild& game, const SourceLine& line);
void readWalkabout(GameBuild& game, SourceCursor& cursor);
void readBackdrop(GameBuild& game, SourceCursor& cursor, const std::filesystem::path& folder);
void readEnemy(GameBuild& game, SourceCursor& cursor);
void readFormation(GameBuild& game, SourceCursor& cursor);
void readFormationSet(GameBuild& game, const SourceLine& line);
void readTextbox(GameBuild& game, SourceCursor& cursor);
// npc NAME X Y FACING and its settings on a width x height map, up to a line whose first word
// `endsNPC` accepts.
void readNPC(GameBuild& game, Map& map, int width, int height, SourceCursor& cursor,
             const SourceLine& header, const std::function<bool(const std::string&)>& endsNPC);
// A map block runs to the end of its file.
void readMap(GameBuild& game, SourceCursor& cursor);
