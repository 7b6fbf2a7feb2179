/*
 * Feeds one faulty `carried.txt` per table row to the compiler and checks that it refuses with the
 * right message. The sample game is packed into an archive in memory, exported and written out as
 * a source folder, so the other sources are what an export produces. The row's text then replaces
 * that one file, and the row's error must turn up in what the compile reports.
 */
#include "archive_build.hpp"
#include "round_trip.hpp"
#include "sample_game.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// The carried blocks as rpgplay-build reads them: mistakes are reported at their line, or, for
// what only applying them shows, with the record they name.
struct BadCarry {
    const char* text;
    const char* error;
};

// Columns count from 1, and a missing word is placed just past the end: `carry hero 0 size` has 17
// characters, hence 1:18. In the row with offset 635, two bytes need offsets 635 and 636, but a
// 636-byte record ends at 635.
const BadCarry badCarries[] = {
    {"carry herd 0\n", "carried.txt:1:1: 'herd' is no record part (map, map-header,"},
    {"carry hero 0\n  0 0g\n", "carried.txt:2:3: '0g' is not hex digits"},
    {"carry hero 0\n  0 123\n", "carried.txt:2:3: '123' is not an even number of hex digits"},
    {"carry hero 0 size\n", "carried.txt:1:18: 'carry' needs more words"},
    {"count tag 70000\n", "carried.txt:1:11: 70000 is out of range (0 to 65536)"},
    {"archive-name \"a\"\n", "carried.txt:1:17: 'archive-name' needs more words"},
    {"carry hero 9\n  0 00\n", "game.txt: hero 9: there are only 1 (a count line adds more)"},
    {"carry hero 0\n  635 0000\n", "game.txt: hero 0: bytes at 635 run past its 636 bytes"},
    {"carry tilemap 7\n", "game.txt: map 7 tilemap: map 7 does not exist"},
    {"lump-bytes *.XYZ\n  0 00\n", "game.txt: lump-bytes *.XYZ: the build writes no such lump"},
    // Rows that take their bytes from a file beside the sources.
    {"carry hero 0\n  0 file none.bin\n", "carried.txt:2:10: none.bin does not exist"},
    {"tail\n  0 file ../x.bin\n", "carried.txt:2:10: ../x.bin leaves the sources folder"},
    {"tail\n  0 file /etc/hostname\n", "carried.txt:2:3: /etc/hostname is an absolute path"},
    {"tail\n  0 file maps\n", "carried.txt:2:10: maps is a folder, not a file"},
    {"carry hero 0\n  0 file font.txt\n  8 file ./font.txt\n",
     "carried.txt:3:10: ./font.txt already gives the bytes of another row"},
    {"tail\n  0 bytes x.bin\n", "carried.txt:2:5: expected 'file PATH', not 'bytes'"},
    {"tail\n  0 file x.bin more\n", "carried.txt:2:16: unexpected 'more': OFFSET HEX, or OFFSET"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCarry's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const BadCarry& bad, std::ostream* out) {
    *out << bad.text;
}

class CarriedSource : public testing::TestWithParam<BadCarry> {};

TEST_P(CarriedSource, MistakesAreReported) {
    RPG rpg;
    buildSampleGame(rpg);
    ArchiveWriter sample;
    addGame(sample, rpg, "SAMPLE");
    auto folder =
        std::filesystem::path(testing::TempDir()) / ("rpgplay-carried-" + std::to_string(getpid()));
    ExportResult exported = exportArchive(sample.bytes());
    ASSERT_TRUE(exported.ok) << exported.message;
    std::string written;
    ASSERT_TRUE(writeSourceTree(exported.tree, folder, &written)) << written;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // compileGame reads it.
    std::ofstream(folder / "carried.txt", std::ios::binary) << GetParam().text;
    ArchiveWriter rebuilt;
    std::string error;
    EXPECT_FALSE(compileGame(folder.string(), "GAME", rebuilt, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Blocks, CarriedSource, testing::ValuesIn(badCarries));

} // namespace
