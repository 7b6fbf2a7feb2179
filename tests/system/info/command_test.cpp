/*
 * Runs the archive inspector's command both in process, with string streams for its output, and as
 * the built program through a shell, and checks exit statuses and what is printed. Status 0 means
 * no problems, 1 means problems were found, and 2 means the archive could not be opened or the
 * command line was wrong. Archives come from InfoFixture and are written to the test temporary
 * directory first, because the command takes a path.
 */
#include "info_command.hpp"
#include "info_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

struct InfoRun {
    int status;
    std::string out;
    std::string err;
};

InfoRun run(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    int status = runInfo(arguments, out, err);
    return {status, out.str(), err.str()};
}

std::vector<unsigned char> brokenGame() {
    InfoFixture game;
    // The fixture has one tileset, number 0, so 7 points nowhere and gives exactly the one problem
    // that the JSON test counts.
    game.map().tileset = 7;
    return game.bytes();
}

TEST(InfoCommand, ExitStatusSaysWhetherProblemsWereFound) {
    InfoFixture game;
    std::string clean = writeTempFile("info_clean.rpg", game.bytes());
    std::string broken = writeTempFile("info_broken.rpg", brokenGame());

    InfoRun ok = run({clean});
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("Problems: 0\n"), std::string::npos);
    EXPECT_EQ(ok.err, "");

    InfoRun bad = run({"--json", broken});
    EXPECT_EQ(bad.status, 1);
    nlohmann::json doc = nlohmann::json::parse(bad.out);
    ASSERT_EQ(doc["problems"].size(), 1u);
    EXPECT_EQ(doc["problems"][0]["kind"], "map-tileset");
}

TEST(InfoCommand, ArchivesThatCannotBeOpenedGiveStatusTwoAndTheReason) {
    InfoRun missing = run({testing::TempDir() + "no_such_archive.rpg"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos);

    InfoRun directory = run({testing::TempDir()});
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.err.find("Is a directory"), std::string::npos);
}

TEST(InfoCommand, WrongCommandLinesGiveStatusTwoAndUsage) {
    InfoFixture game;
    std::string clean = writeTempFile("info_usage.rpg", game.bytes());
    // The first element spells out its type because the list's element type is deduced from it;
    // bare inner braces cannot supply one.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {clean, clean}, {"--xml", clean}}) {
        InfoRun wrong = run(arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_NE(wrong.err.find("Usage: rpgplay-info [OPTIONS] ARCHIVE"), std::string::npos);
    }
    EXPECT_EQ(run({"--help"}).status, 0);
    // A lone "--" ends the options, and the path after it is still taken as the archive.
    EXPECT_EQ(run({"--", clean}).status, 0);
}

int runProgram(const std::string& arguments, const std::string& outputPath) {
    // The arguments go into the shell command as they are, so callers quote their own paths.
    // Standard error is dropped, which leaves only standard output in the file.
    std::string command =
        std::string(RPGPLAY_INFO_PROGRAM) + " " + arguments + " > '" + outputPath + "' 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A program ended by a signal gives -1,
    // which matches none of the expected statuses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The installed program: statuses reach the shell, and the loader's line for an unknown lump
// does not end up in the JSON document.
TEST(InfoCommand, ProgramGivesStatusesAndCleanJson) {
    InfoFixture game;
    ArchiveWriter archive = game.archive();
    archive.addLump("README", std::vector<unsigned char>(10, 'x'));
    std::string clean = writeTempFile("info_program.rpg", archive.bytes());
    std::string broken = writeTempFile("info_program_broken.rpg", brokenGame());
    std::string output = testing::TempDir() + "info_program.out";

    EXPECT_EQ(runProgram("--json '" + clean + "'", output), 0);
    // Parsing the whole file fails if anything besides the document went to standard output.
    nlohmann::json doc = nlohmann::json::parse(readFile(output));
    EXPECT_EQ(doc["lumps"].back()["name"], "README");
    EXPECT_EQ(runProgram("'" + broken + "'", output), 1);
    EXPECT_EQ(runProgram("'" + testing::TempDir() + "missing.rpg'", output), 2);
}

} // namespace
