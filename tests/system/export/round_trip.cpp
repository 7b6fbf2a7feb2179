/*
 * Carries one archive through export, a source folder on disk and a new build, then compares the
 * result with the original at several levels. The byte comparison is the strictest; the database,
 * report and leftover output comparisons help show what differs when it fails. Two more stages
 * export the rebuilt archive and repeat the original export with either setting of shareSteps,
 * expecting the same tree.
 */
#include "round_trip.hpp"

#include "archive_build.hpp"
#include "data/record_parts.hpp"
#include "data/rpg.hpp"
#include "inspect_archive.hpp"
#include "support/archive_fixture.hpp"
#include "text_report.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

// Only makes up a name; nothing is created. The process id separates test programs running side by
// side and the counter separates calls within one: process 4321 gets names ending in 4321-0, then
// 4321-1.
std::filesystem::path scratchFolder() {
    static int next = 0;
    return std::filesystem::path(testing::TempDir()) /
           ("rpgplay-export-" + std::to_string(getpid()) + "-" + std::to_string(next++));
}

// The inspector's report from the summary on: the game, not the lumps' layout.
std::string described(std::span<const unsigned char> archive) {
    std::ostringstream text;
    writeTextReport(text, inspectBytes(archive, "archive"));
    std::string report = text.str();
    // If the report had no summary, find would return npos and substr would throw, so the test
    // cannot pass by comparing two empty texts.
    return report.substr(report.find("\nSummary\n"));
}

} // namespace

// A file that cannot be opened gives an empty result, not an error; callers that need the file
// must check for that.
Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RoundTrip roundTrip(std::span<const unsigned char> archive, const ExportOptions& options) {
    RoundTrip result;
    ExportResult exported = exportArchive(archive, options);
    if (!exported.ok) {
        EXPECT_FALSE(exported.message.empty());
        result.refusal = exported.message;
        return result;
    }
    // Means only that the exporter accepted the archive. Later mismatches are recorded as gtest
    // failures and do not reset it.
    result.exported = true;
    result.tree = exported.tree;
    // Built from the disk, as an author builds the folder.
    auto scratch = scratchFolder();
    std::string error;
    // EXPECT is used because gtest's ASSERT macros need a function returning void. The later steps
    // therefore run even after this one fails.
    EXPECT_TRUE(writeSourceTree(exported.tree, scratch, &error)) << error;
    ArchiveWriter writer;
    EXPECT_TRUE(compileGame(scratch.string(), "OTHER", writer, &error)) << error;
    std::filesystem::remove_all(scratch);
    result.rebuilt = writer.bytes();
    // Under another output name: the sources say the lump prefix themselves.
    EXPECT_TRUE(
        std::equal(archive.begin(), archive.end(), result.rebuilt.begin(), result.rebuilt.end()))
        << "the rebuilt archive is not the same file";

    auto original = fixture::load(Bytes(archive.begin(), archive.end()));
    auto rebuilt = fixture::load(result.rebuilt);
    EXPECT_EQ(firstDifference(*original.rpg, *rebuilt.rpg), "");
    EXPECT_EQ(described(archive), described(result.rebuilt));
    EXPECT_EQ(original.output, rebuilt.output) << "the unknown lumps differ";

    ExportResult second = exportArchive(result.rebuilt, options);
    EXPECT_TRUE(second.ok) << second.message;
    EXPECT_TRUE(second.tree == exported.tree) << "the rebuilt archive exports differently";

    // The proof's steps sharing what they made, or each making its own: the same sources.
    for (bool share : {false, true}) {
        ExportOptions other = options;
        other.shareSteps = share;
        ExportResult again = exportArchive(archive, other);
        EXPECT_TRUE(again.ok) << again.message;
        EXPECT_TRUE(again.tree == exported.tree) << "shared steps " << share << " export otherwise";
    }
    return result;
}
