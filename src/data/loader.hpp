#pragma once

#include "data/dispatch.hpp"
#include "data/load_report.hpp"
#include "data/rpg.hpp"
#include "io/lump.hpp"

#include <cstdint>
#include <string>

// Reads lumps from the stream's position to the end of the archive into `rpg`: each lump's name
// picks the handler (see dispatch.hpp), and the next lump is read right after this one's data
// whatever the handler consumed. A lump no rule knows gives one line on standard output, its
// name, " :: " and its size. The observer, when given, hears of every lump.
void loadArchive(Lump& lump, RPG& rpg, LoadObserver* observer);

// Bytes that the records of all lumps together may take from the file beyond their own lump's
// end, for a file of `fileBytes` bytes: half the file and 1 MiB more. That is room for every
// record that lumps cut short leave reaching into the lumps after them, while many short lumps
// whose records would each read the rest of the file build no more than a part of the file's
// size (the record kind that builds the most from its bytes, placements, makes about four bytes
// of a byte; with the records read from inside lumps that stays within eight bytes a byte).
std::int64_t overreachAllowance(std::int64_t fileBytes);

// What the player has to tell before play about an archive it loaded: that it could not be
// opened (naming the path and the reason), or that it holds no map; empty when all is well.
std::string loadProblem(const Lump& lump, const RPG& rpg);
