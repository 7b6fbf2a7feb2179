#pragma once

#include "io/lump.hpp"

#include <string>

// Why an archive gives the player nothing to play, in words that say what is wrong with the
// file: it is empty, it is no game archive (no lump of a game could be read from it), it is cut
// short (which lump, at which offset), or it is a game without maps. The window's own notice
// only says that there is nothing to play; the page shows this below it.
//
// Reads the archive again from the start of `lump` (open for reading) into a database of its
// own; it prints nothing. Empty when the archive holds a map.
std::string archiveProblemDetail(Lump& lump);
