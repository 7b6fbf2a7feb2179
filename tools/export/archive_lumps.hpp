#pragma once

#include "data/load_report.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// An archive as the loader walks it: its lumps in file order, each with its header and the data
// bytes the file holds for it, and the bytes after the last whole lump header (a header the end
// of the file cuts, a name too long to read, or anything else the loader stops at).
struct ArchiveLump {
    LumpReport report;
    std::span<const unsigned char> data; // what the file holds of the lump's data
    // Carried whole as bytes, name and header included, instead of written from the sources.
    bool carried = false;
    const char* why = nullptr; // why it is carried, for the comment above it
};

struct ArchiveLumps {
    std::vector<ArchiveLump> lumps;
    std::span<const unsigned char> tail;
};

// The lumps of `file`, from the loader's reports of them.
ArchiveLumps walkArchive(std::span<const unsigned char> file, const std::vector<LumpReport>& lumps);

// Marks the lumps that the sources cannot write as they are: those no rule reads, names a source
// word cannot hold, a header size that is not the data's (negative, or cut short by the end of the
// file), and a lump that fills what an earlier one fills (a duplicate, or the other form of
// door links). The first lump of each target is written from the sources.
void markCarriedLumps(ArchiveLumps& archive);

// The archive without its carried lumps and its tail: the lumps the sources write.
std::vector<unsigned char> writtenLumps(const ArchiveLumps& archive);

// The prefix most of the lump names share ("GAME" of "GAME.DT0"), or "GAME" when none does.
std::string archivePrefix(const ArchiveLumps& archive);

// How a lump name or a prefix is written in the sources: a word, or empty when no word can hold
// it (control bytes, quotes, bytes beyond ASCII, a start that means something else).
std::string nameWord(const std::string& name);

// The blocks of carried.txt that give back the archive's structure: each carried lump, the
// tail, and the layout (when `withLayout`) that puts every lump in its place.
std::string structureBlocks(const ArchiveLumps& archive, const std::string& prefix,
                            bool withLayout);

// Whether the lump names the build writes by its own order are the archive's: the written lumps
// in the order of `gameOrder`, then the carried ones.
bool inBuildOrder(const ArchiveLumps& archive, const std::vector<std::string>& gameOrder);
