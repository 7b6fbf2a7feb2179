#pragma once

#include <cstddef>

// How the steps of a proven export use the memory the steps before them freed. Each step (a
// load, a build, an inspection) allocates tens of megabytes for a large archive and frees them.

// Gives the memory freed by one step of the proof back to the system before the next, for an
// archive of `bytes`: what the allocator keeps for reuse is resident too, and the steps allocate
// differently. Only for a small archive, whose allowance is mostly the fixed part and the
// databases of whose many maps fragment the most, and only when megabytes lie free; otherwise
// taking the pages back again costs more time than the memory is worth.
void giveBackFreedMemory(std::size_t bytes);

// For a large archive of `bytes`, has the allocator keep what a step frees for the next instead
// of giving it back to the system at once: the steps otherwise spent two fifths of their time
// faulting the same pages in again. The peak stays what the largest step needs at once, within
// the allowance of 8 bytes a byte of archive that such an archive has; the process keeps the
// setting (and what is free stays resident until it is used again or the process ends), which
// suits the tool that exports once and then builds the written folder.
void keepFreedMemory(std::size_t bytes);

// Whether a step of the proof may keep what it made for a later one (one load for the inspector
// and the walk, the loaded database for the carried records, the build's database for the
// second check) instead of making it again: for a large archive of `bytes`, whose allowance has
// room for it; a small one's is mostly the fixed part, which a game of many maps fills twice.
bool stepsMayShare(std::size_t bytes);
