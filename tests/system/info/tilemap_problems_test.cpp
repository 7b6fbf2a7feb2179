#include "info_fixture.hpp"
#include "inspect_archive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tilemap lump as stored: header, width, height, then `cells` bytes of tile 1.
std::vector<unsigned char> tilemapBytes(short width, short height, int cells) {
    Lump lump = Lump::inMemory();
    lump.writeBSAVE(0);
    lump << width << height;
    std::vector<unsigned char> bytes = lump.bytes();
    bytes.resize(bytes.size() + static_cast<std::size_t>(cells), 1);
    return bytes;
}

struct TilemapCase {
    const char* what;
    short width, height;
    int cells;                // stored after width and height
    bool followed;            // another lump comes after it
    std::vector<Problem> say; // the problems of this kind
};

} // namespace

// The loader counts a tilemap's layers from its size including the header, so small maps and
// lumps with a part layer at their end get layers read from the bytes after the lump; when those
// are layers the player draws, the report says so.
TEST(InfoTilemapProblems, DrawnLayersFromBeyondTheLumpAreReported) {
    const std::string lump = "lump \"1.T\" at offset ";
    const TilemapCase cases[] = {
        {"2x2, ground only", 2, 2, 4, true, {{"", "map 1", "drawn layer 1 is read from"}}},
        {"2x2, ground and middle", 2, 2, 8, true, {{"", "map 1", "drawn layer 2 is read from"}}},
        {"2x2, three layers", 2, 2, 12, true, {}},
        {"1x1, ground only", 1, 1, 1, true, {{"", "map 1", "drawn layers 1 and 2 are read from"}}},
        {"7x1, three layers", 7, 1, 21, true, {}},
        {"4x3 and a part layer", 4, 3, 17, true, {{"", "map 1", "drawn layer 1 is read from"}}},
        {"2x2, ground only, last in the file", 2, 2, 4, false, {}},
        {"3x3, ground only", 3, 3, 9, true, {}},
    };
    for (const TilemapCase& c : cases) {
        InfoFixture game;
        ArchiveWriter archive = game.archive();
        const std::size_t offset = archive.bytes().size();
        archive.addLump("1.T", tilemapBytes(c.width, c.height, c.cells));
        if (c.followed) {
            archive.addLump("README", std::vector<unsigned char>(64, 0));
        }
        std::vector<Problem> found;
        for (const Problem& problem : inspectBytes(archive.bytes(), "game.rpg").problems) {
            if (problem.kind == "layer-past-lump") {
                found.push_back(problem);
            }
        }
        ASSERT_EQ(found.size(), c.say.size()) << c.what;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].where, c.say[i].where) << c.what;
            EXPECT_EQ(found[i].message, c.say[i].message + std::string(" the bytes after ") + lump +
                                            std::to_string(offset))
                << c.what;
        }
    }
}

// What the archive writer makes of a map of 7 tiles or fewer is never reported.
TEST(InfoTilemapProblems, TinyMapsFromTheArchiveWriterAreNotReported) {
    for (auto [width, height] : {std::pair<short, short>{1, 1}, {2, 2}, {7, 1}}) {
        Tilemap tilemap;
        tilemap.base.resize(width, height);
        InfoFixture game;
        ArchiveWriter archive = game.archive();
        archive.addLump("1.T", [&](Lump& lump) { writeTilemap(lump, tilemap); });
        archive.addLump("README", std::vector<unsigned char>(64, 0));
        for (const Problem& problem : inspectBytes(archive.bytes(), "game.rpg").problems) {
            EXPECT_NE(problem.kind, "layer-past-lump") << width << "x" << height;
        }
    }
}
