/*
 * Feeds the inspector three sorts of input: the loader's fuzz corpus, a fixture game cut at many
 * offsets, and the games made by the build. The first two go through inspectAndReport, which also
 * writes both reports and parses the JSON again, so a failure in a report writer shows up too. The
 * built games must have neither problems nor warnings. Paths come from macros set at compile time,
 * and an absent corpus or game does not fail the run.
 */
#include "info_fixture.hpp"
#include "inspect_archive.hpp"
#include "json_report.hpp"
#include "text_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping white space. A file that cannot be
    // opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything the tool does with an archive, without the file system.
Inspection inspectAndReport(const std::vector<unsigned char>& bytes) {
    Inspection inspection = inspectBytes(bytes, "corpus");
    std::ostringstream text, json;
    writeTextReport(text, inspection);
    writeJsonReport(json, inspection);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_NO_THROW(nlohmann::json::parse(json.str()));
    return inspection;
}

bool reportsTheCut(const Inspection& inspection) {
    for (const Problem& problem : inspection.problems) {
        // Which kind appears depends on the cut: inside a lump's data the lump is shorter than it
        // declares, while inside a header the leftover bytes form no lump.
        if (problem.kind == "cut-short" || problem.kind == "trailing-bytes") {
            return true;
        }
    }
    return false;
}

// Every input the loader's fuzz target has kept goes through the inspector's checks too.
TEST(InfoCorpus, LoaderFuzzCorpusNeverBreaksTheChecks) {
    const std::filesystem::path corpus = RPGPLAY_LOADER_CORPUS;
    if (!std::filesystem::is_directory(corpus)) {
        SUCCEED() << "no loader fuzz corpus at " << corpus << "; nothing to run";
        // SUCCEED does not end the test, and directory_iterator would throw on a path that does
        // not exist.
        return;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.is_regular_file()) {
            SCOPED_TRACE(entry.path().string());
            inspectAndReport(readBytes(entry.path()));
            ++files;
        }
    }
    RecordProperty("files", files);
}

// Cut inside any lump's header or data, a complete game still gives a report.
TEST(InfoCorpus, GamesCutShortAreInspected) {
    InfoFixture game;
    // The game has only map 0, so this link gives the reference checks something to find as well.
    game.map().doors[0].links[0].destMap = 3;
    std::vector<unsigned char> bytes = game.bytes();
    for (const LumpReport& lump : inspectBytes(bytes, "whole").lumps) {
        const std::int64_t end = lump.dataOffset + lump.declaredSize;
        // Two cuts fall in the header and three in the data. For 32 bytes of data at offset D the
        // latter are D + 1, D + 16 and D + 31. A lump of one byte would not be cut by D + 1, so
        // the fixture's lumps need at least two.
        for (std::int64_t cut : {lump.offset + 1, lump.dataOffset - 2, lump.dataOffset + 1,
                                 lump.dataOffset + lump.declaredSize / 2, end - 1}) {
            SCOPED_TRACE(lump.name + " cut at " + std::to_string(cut));
            Inspection cutShort =
                inspectAndReport(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
            EXPECT_TRUE(reportsTheCut(cutShort));
        }
    }
}

// The games the build makes are meant to be played as they are. A game the build has not
// made (yet) is skipped.
class InfoShippedGame : public testing::TestWithParam<const char*> {};

TEST_P(InfoShippedGame, HasNoProblemsAndNoWarnings) {
    const std::filesystem::path game = GetParam();
    if (!std::filesystem::is_regular_file(game)) {
        GTEST_SKIP() << game << " has not been built";
    }
    Inspection inspection = inspectBytes(readBytes(game), game.string());
    std::ostringstream text;
    writeTextReport(text, inspection);
    EXPECT_TRUE(inspection.problems.empty()) << text.str();
    EXPECT_TRUE(inspection.warnings.empty()) << text.str();
    // Keeps an archive in which no map was found from passing merely because there was nothing to
    // complain about.
    EXPECT_FALSE(inspection.maps.empty());
}

INSTANTIATE_TEST_SUITE_P(Built, InfoShippedGame,
                         testing::Values(RPGPLAY_DEMO_ARCHIVE, RPGPLAY_TUTORIAL_ARCHIVE,
                                         RPGPLAY_SAMPLE_ARCHIVE),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "my-game.rpg" becomes my_game.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
