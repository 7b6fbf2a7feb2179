#pragma once

#include "data/dispatch.hpp"
#include "data/load_report.hpp"
#include "data/rpg.hpp"
#include "io/lump.hpp"

#include <string>

// Reads lumps from the stream's position to the end of the archive into `rpg`: each lump's name
// picks the handler (see dispatch.hpp), and the next lump is read right after this one's data
// whatever the handler consumed. A lump no rule knows gives one line on standard output, its
// name, " :: " and its size. The observer, when given, hears of every lump.
void loadArchive(Lump& lump, RPG& rpg, LoadObserver* observer);

// What the player has to tell before play about an archive it loaded: that it could not be
// opened (naming the path and the reason), or that it holds no map; empty when all is well.
std::string loadProblem(const Lump& lump, const RPG& rpg);
