#include "inspect_archive.hpp"

#include "data/archive_writer.hpp"
#include "data/loader.hpp"
#include "support/archive_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A layer lump's bytes: header, width, height and `cells` bytes of cells.
Bytes layerBytes(short width, short height, int cells) {
    Lump lump = Lump::inMemory();
    lump.writeBSAVE(0);
    lump << width << height;
    Bytes bytes = lump.bytes();
    bytes.resize(bytes.size() + static_cast<std::size_t>(cells), 0);
    return bytes;
}

std::vector<std::string> placesOf(const std::string& kind, const ArchiveWriter& archive) {
    std::vector<std::string> places;
    for (const Problem& problem : inspectBytes(archive.bytes(), "game.rpg").problems) {
        if (problem.kind == kind) {
            places.push_back(problem.where);
        }
    }
    return places;
}

struct Lumps {
    const char* what;
    std::vector<std::string> names;   // map lumps, each a 2x2 layer
    std::vector<std::string> flagged; // the lumps named by far-map-number
};

} // namespace

// A map number far beyond all others is how a single lump used to build thousands of maps.
TEST(InfoAmplifierProblems, MapNumbersFarBeyondTheOthers) {
    const Lumps cases[] = {
        {"one map of a high number", {"32767.T"}, {"32767.T"}},
        {"maps close together", {"0.T", "3.T", "100.P"}, {}},
        {"a gap just over 100", {"0.T", "1.E", "102.T"}, {"102.T"}},
        {"two far maps near each other", {"0.T", "5000.T", "5001.P"}, {}},
        {"the same far number twice", {"1.T", "900.T", "900.P"}, {"900.T", "900.P"}},
        {"map 0 by its digits", {"G.T00", "G.P00"}, {}},
    };
    for (const Lumps& c : cases) {
        ArchiveWriter archive;
        for (const std::string& name : c.names) {
            archive.addLump(name, layerBytes(2, 2, 4));
        }
        std::vector<std::string> expected;
        std::size_t offset = 0;
        for (const std::string& name : c.names) {
            bool flagged = false;
            for (const std::string& f : c.flagged) {
                flagged = flagged || f == name;
            }
            if (flagged) {
                expected.push_back("lump \"" + name + "\" at offset " + std::to_string(offset));
            }
            offset += name.size() + 5 + 15;
        }
        EXPECT_EQ(placesOf("far-map-number", archive), expected) << c.what;
    }
}

// Map headers, names and door locations fill maps 0, 1, 2 ...: their range counts as maps.
TEST(InfoAmplifierProblems, MapsFilledInOrderCountAsTheOthers) {
    ArchiveWriter archive;
    archive.addLump("G.MN", Bytes(80 * 150, 0));
    archive.addLump("200.T", layerBytes(2, 2, 4));
    EXPECT_TRUE(placesOf("far-map-number", archive).empty());
    archive.addLump("300.T", layerBytes(2, 2, 4));
    EXPECT_TRUE(placesOf("far-map-number", archive).empty());
    archive.addLump("500.T", layerBytes(2, 2, 4));
    EXPECT_EQ(placesOf("far-map-number", archive).size(), 1u);
}

TEST(InfoAmplifierProblems, LayersLargerThanTheWholeFile) {
    ArchiveWriter archive;
    archive.addLump("1.P", layerBytes(32767, 32767, 0));
    archive.addLump("2.E", layerBytes(40, 30, 1200));
    archive.addLump("3.T", layerBytes(300, 300, 10));
    archive.addLump("4.T", layerBytes(-5, 3000, 0));
    const std::size_t fileSize = archive.bytes().size();
    ASSERT_LT(fileSize, 90000u);
    EXPECT_EQ(
        placesOf("oversized-layer", archive),
        (std::vector<std::string>{"lump \"1.P\" at offset 0", "lump \"3.T\" at offset 1238"}));
}

// A fault repeated a million times is listed a thousand times and counted once more.
TEST(InfoAmplifierProblems, AKindIsListedAThousandTimesAndCounted) {
    ArchiveWriter archive;
    for (int k = 0; k < 1500; ++k) {
        archive.addLump("README", Bytes{});
    }
    Inspection inspection = inspectBytes(archive.bytes(), "game.rpg");
    std::vector<const Problem*> duplicates;
    for (const Problem& problem : inspection.problems) {
        if (problem.kind == "duplicate-lump") {
            duplicates.push_back(&problem);
        }
    }
    ASSERT_EQ(duplicates.size(), 1001u);
    EXPECT_EQ(duplicates.back()->where, "archive");
    EXPECT_EQ(duplicates.back()->message, "499 more of this kind are not listed");
    EXPECT_EQ(inspection.lumps.size(), 1500u);
}

// Records that read past their lump are cut once all lumps together have read half the file and
// 1 MiB past their ends; each lump that lost records that way is named.
TEST(InfoAmplifierProblems, RecordsTheAllowanceForReadingPastLumpsLeftOut) {
    ArchiveWriter archive;
    constexpr int shortLumps = 40;
    fixture::addShortBackdrops(archive, shortLumps);
    archive.addLump("FILLER", Bytes(70000, 1));
    const std::int64_t allowance =
        overreachAllowance(static_cast<std::int64_t>(archive.bytes().size()));
    const auto kept = static_cast<int>(allowance / fixture::backdropBytesPast);
    const std::vector<std::string> places = placesOf("past-lump-cut", archive);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(shortLumps - kept));
    EXPECT_EQ(places.front().rfind("lump \"" + std::to_string(kept) + ".MXS\"", 0), 0u)
        << places.front();
    const Inspection inspection = inspectBytes(archive.bytes(), "game.rpg");
    for (const Problem& problem : inspection.problems) {
        if (problem.kind == "past-lump-cut") {
            EXPECT_NE(problem.message.find(std::to_string(allowance) + " bytes"), std::string::npos)
                << problem.message;
        }
    }
}
