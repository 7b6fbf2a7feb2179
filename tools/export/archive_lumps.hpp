#pragma once

#include "carried_bytes.hpp"
#include "data/load_report.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Why a lump is carried whole as bytes instead of written from the sources (a bit each, so that
// a run of carried lumps can name all of its reasons).
enum CarryReason : unsigned {
    noRule = 1,        // no loader rule reads its name
    nameNoWord = 2,    // its name is no word of the sources
    negativeSize = 4,  // its header gives a negative size
    cutShort = 8,      // its header gives more bytes than the file holds
    filledBefore = 16, // an earlier lump fills the same part of the game
    notInWords = 32,   // the sources could not give the archive back with it in words
};

// The reasons of `why`, in words, joined by "; ".
std::string carryReasons(unsigned why);

// A lump of an archive as the loader walks it, or a run of carried lumps that follow each other
// (carried as one block of bytes, headers included, so that an archive of very many lumps does
// not need a block for each).
struct ArchiveLump {
    std::int64_t offset = 0;              // where its header (the run's first header) begins
    std::string_view name;                // as the file holds it
    int declaredSize = 0;                 // what its header states
    int rule = 0;                         // the loader rule that took it, 0 for none
    std::span<const unsigned char> data;  // what the file holds of its data
    std::span<const unsigned char> bytes; // header and data (of every lump of a run)
    unsigned why = 0;                     // CarryReason bits; carried whole when not 0
    std::size_t count = 1;                // lumps: more than 1 for a run
    bool carried() const { return why != 0; }
};

struct ArchiveLumps {
    std::vector<ArchiveLump> lumps;
    std::span<const unsigned char> tail; // bytes from where no whole lump header begins
    // Prefixes of the written lumps' names: how many use each, and the order they were met in.
    std::map<std::string, std::pair<int, std::size_t>> prefixUses;
};

// Collects the lumps of `file` from the loader's reports as it walks it, and decides which
// are carried whole: those no rule reads, names a source word cannot hold, a header size that
// is not the data's (negative, or cut short by the end of the file), and a lump that fills what
// an earlier one fills (a duplicate, or the other form of door links). The first lump of each
// target is written from the sources. The bytes after the last whole lump are the tail.
class ArchiveWalk : public LoadObserver {
  public:
    // `carryAll`: every lump is carried whole, for when the sources cannot say them in words.
    ArchiveWalk(std::span<const unsigned char> file, bool carryAll);
    void lumpLoaded(const LumpReport& report) override;
    bool listsUnknownLumps() const override { return true; }
    // The lumps walked; the walk is over.
    ArchiveLumps finish();

  private:
    std::span<const unsigned char> file;
    bool carryAll;
    std::size_t end = 0;
    bool stopped = false;
    std::set<std::pair<const char*, int>> filled; // targets: what a rule fills, and the map
    ArchiveLumps archive;
};

// The archive without its carried lumps and its tail: the lumps the sources write.
std::vector<unsigned char> writtenLumps(const ArchiveLumps& archive);

// The prefix most of the written lumps' names share ("GAME" of "GAME.DT0"), or "GAME" when none
// does.
std::string archivePrefix(const ArchiveLumps& archive);

// How a lump name or a prefix is written in the sources: a word, or empty when no word can hold
// it (control bytes, quotes, bytes beyond ASCII, a start that means something else).
std::string nameWord(std::string_view name);

// The blocks of carried.txt that give back the archive's structure, added to `out`: each carried
// lump (or run of them) and the tail, named by their block numbers.
void addStructureBlocks(CarriedBytes& out, const ArchiveLumps& archive);
// The layout that puts every lump in its place, added to `out`.
void addLayoutBlock(std::string& out, const ArchiveLumps& archive, const std::string& prefix);

// Whether the lump names the build writes by its own order are the archive's: the written lumps
// in the order of `gameOrder`, then the carried ones.
bool inBuildOrder(const ArchiveLumps& archive, const std::vector<std::string>& gameOrder);
