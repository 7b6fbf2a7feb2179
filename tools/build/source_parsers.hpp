#pragma once

#include "game_build.hpp"
#include "keyword_table.hpp"
#include "source_text.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The readers of the blocks of the game format. Each gets its keyword line, already taken from
// the cursor and checked against its keyword table, and reads what belongs to it; a block's body
// ends where the next top-level keyword starts.

bool isTopLevelKeyword(const std::string& word);
// Skips blank lines and tells whether the next line still belongs to the current block.
bool moreInBlock(SourceCursor& cursor);
// The same for a block of keyword lines (`words`): a line that starts with a misspelt top-level
// keyword (close to one, and to none of the block's) ends it too, so that it is reported as
// the keyword it is meant to be.
bool moreInKeywordBlock(SourceCursor& cursor, const std::vector<std::string>& words);

// The sides of a tile, as "walls" lists them.
extern const WordChoice wallWords[6];
// up, right, down, left as 0..3.
extern const WordChoice directionWords[4];
// "walls DIRECTION..." or "front" at word `at` of a tile or legend line; moves `at` past them.
unsigned char readWallOptions(const SourceLine& line, std::size_t& at);
int directionNumber(const SourceLine& line, std::size_t at);
// How a walkabout frame reuses another: mirrored or as it is.
extern const WordChoice frameReuseWords[2];
// small, medium, large: the size classes of enemies.
extern const WordChoice enemySizeWords[3];

// Fails at `place` when the font, if it has been read, draws nothing for a character of `text`.
void checkFontDraws(const GameBuild& game, const std::string& text, const SourcePlace& place);

void readColor(GameBuild& game, const SourceLine& line);
void readPalette(GameBuild& game, const SourceLine& line);
void readGlyphs(GameBuild& game, SourceCursor& cursor, const SourceLine& header);
void readTile(GameBuild& game, SourceCursor& cursor, const SourceLine& header);
void readAnimation(GameBuild& game, const SourceLine& line);
void readWalkabout(GameBuild& game, SourceCursor& cursor, const SourceLine& header);
void readBackdrop(GameBuild& game, SourceCursor& cursor, const SourceLine& header,
                  const std::filesystem::path& folder);
void readEnemy(GameBuild& game, SourceCursor& cursor, const SourceLine& header);
void readFormation(GameBuild& game, SourceCursor& cursor, const SourceLine& header);
void readFormationSet(GameBuild& game, const SourceLine& line);
void readTextbox(GameBuild& game, SourceCursor& cursor, const SourceLine& header);
// npc NAME X Y FACING and its settings on a width x height map, up to a line whose first word
// `endsNPC` accepts.
void readNPC(GameBuild& game, Map& map, int width, int height, SourceCursor& cursor,
             const SourceLine& header, const std::function<bool(const std::string&)>& endsNPC);
// A map block runs to the end of its file.
void readMap(GameBuild& game, SourceCursor& cursor, const SourceLine& header);

// Looks at the whole game once every reference is settled and notes what builds but will play
// wrong.
void findWarnings(GameBuild& game);

// The words of each kind of block, for the format's reference.
void addMapVocabulary(std::vector<VocabularyGroup>& groups);
void addNPCVocabulary(std::vector<VocabularyGroup>& groups);
void addBoxVocabulary(std::vector<VocabularyGroup>& groups);
void addPictureVocabulary(std::vector<VocabularyGroup>& groups);
std::vector<std::string> backdropLineWords();
