#pragma once

#include "source_writer.hpp"

class RPG;

// The game as sources in the format rpgplay-build reads: game.txt and the files it includes,
// saying in the format's own words as much of the database as those words can hold. What they
// cannot hold (numbers that point nowhere, fields with no keyword, more than one tileset ...)
// is left to carried.txt, which game.txt includes last; this writes it empty.
// `pngPictures`: backdrops as PNG files beside backdrops.txt instead of text grids.
// `unsaid`, when given, is set to tell for each backdrop whether most of its pixels are in
// colours that have no character: its art then differs from it in most pixels, whatever the
// art says.
SourceTree writeGameSources(const RPG& rpg, bool pngPictures = false,
                            std::vector<bool>* unsaid = nullptr);
