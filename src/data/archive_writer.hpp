#pragma once

#include "io/lump.hpp"

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class RPG;
class Tilemap;

// Builds a whole archive in memory: lumps in the order they are added, each a name, a size and
// the data. Used by test fixtures, the demo game's build tool and the sample archive.
class ArchiveWriter {
  public:
    // A lump whose data is the given bytes; its header states their size.
    void addLump(const std::string& name, std::span<const unsigned char> data);
    // A lump whose header states `declaredSize` whatever the data holds (for broken archives).
    void addLump(const std::string& name, std::span<const unsigned char> data, int declaredSize);
    // A lump whose data is what `fill` writes into an in-memory Lump (record writers). The Lump
    // writes straight into the archive, after the lump's header.
    void addLump(const std::string& name, const std::function<void(Lump&)>& fill);
    // A lump of records back to back, each written with its writer `operator<<`.
    template <class List> void addRecords(const std::string& name, List& records) {
        addLump(name, [&](Lump& lump) {
            for (auto& record : records) {
                lump << *record;
            }
        });
    }

    // Bytes after the last lump, as they are.
    void addBytes(std::span<const unsigned char> bytes);

    const std::vector<unsigned char>& bytes() const { return archive; }
    // The bytes from `at` on, taken out of the archive (nothing past its end).
    std::vector<unsigned char> cutFrom(std::size_t at);
    // Room for an archive of `bytes`, when the caller knows how large it will be.
    void reserve(std::size_t bytes) { archive.reserve(bytes); }
    // The archive, handed over; the writer is empty after it.
    std::vector<unsigned char> takeBytes() { return std::move(archive); }
    // Writes the archive to `path` through a new file beside it, renamed into place (the old
    // file stays as it was on any failure); false with a reason in `error` when it cannot.
    bool writeFile(const std::string& path, std::string* error = nullptr) const;

  private:
    // The lump header; where its size field lies.
    std::size_t addHeader(const std::string& name, int declaredSize);

    std::vector<unsigned char> archive;
};

// A tilemap lump: the base layer, then the upper layers in order. A map of 7 tiles or fewer
// gets empty layers up to layer 2, so that no drawn layer is read from beyond the lump.
void writeTilemap(Lump& lump, Tilemap& tilemap);

// The name of a lump that belongs to one map: "PREFIX.T05" for maps 0..99 (two digits after the
// kind letter), "105.T" for higher numbers (the number, a full stop and the letter).
std::string mapLumpName(const std::string& prefix, char kind, int map);

// Every part of a game database as lumps whose names start with `prefix` ("GAME.GEN",
// "GAME.T00" ...), in the order and by the codecs the table of lump kinds gives (lump_kinds.hpp),
// which the loader reads back into an equal database: the record-size table before the map
// headers, and pictures in the layouts their readers expect. Lists that
// are empty and optional records that are absent give no lump. Map headers are padded to the
// table's record size; a table entry below 40 cannot keep them apart, so such a table does not
// read back the same headers.
void addGame(ArchiveWriter& archive, RPG& rpg, const std::string& prefix);

struct LumpKind;
// One lump addGame would write: its kind, its name and its map (-1 for a kind not per map).
struct GameLump {
    const LumpKind* kind;
    std::string name;
    int map;
};
// The lumps addGame considers, in its order (a kind's codec may still write nothing for them).
std::vector<GameLump> gameLumps(const RPG& rpg, const std::string& prefix);
