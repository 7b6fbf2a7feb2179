/*
 * Runs the real export program through the shell and judges it by exit status, messages and the
 * files it leaves. The fixture gives each test an empty folder of its own; paths in it are quoted
 * for the shell, and the program's standard error is captured in a file there that is gone again
 * before the run returns. One test also hands the exported sources to the build program and
 * compares the bytes that come back.
 */
#include "round_trip.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the shell did not exit normally, which matches none of the statuses the tests
    // expect.
    int exitCode = -1;
    std::string errors;
};

// `arguments` goes into the shell command as it stands, so paths must come already quoted, and a
// caller may add a redirection of standard output.
ToolRun runExportTool(const std::string& arguments, const fs::path& folder) {
    fs::path errors = folder / "stderr.txt";
    std::string command = std::string("'") + RPGPLAY_EXPORT_PROGRAM + "' " + arguments + " 2> '" +
                          errors.string() + "'";
    int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::ostringstream text;
    text << in.rdbuf();
    // Must go before the caller looks at the folder: one test counts its entries and would find
    // this file as an extra one.
    fs::remove(errors);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class ExportCommand : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::path(testing::TempDir()) / ("rpgplay-export-cli-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // An empty name gives the test folder itself, with a trailing slash.
    std::string at(const std::string& name) const { return "'" + (folder / name).string() + "'"; }

    fs::path folder;
};

// The steps build on one another: `out` is carried from one run to the next with whatever the last
// one left, so their order matters.
TEST_F(ExportCommand, WritesIntoAMissingOrEmptyFolderAndReplacesOnlyWithForce) {
    const std::string demo = std::string("'") + RPGPLAY_DEMO_ARCHIVE + "'";
    ToolRun run = runExportTool(demo + " " + at("out"), folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(folder / "out/game.txt"));

    std::ofstream(folder / "out/notes.txt") << "mine";
    run = runExportTool(demo + " " + at("out"), folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("is not empty; give --force"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(folder / "out/notes.txt"));

    // --force replaces only what an export wrote; anything else is listed and kept.
    run = runExportTool(demo + " " + at("out") + " --force", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("lose: notes.txt; give --force-any"), std::string::npos)
        << run.errors;
    EXPECT_TRUE(fs::exists(folder / "out/notes.txt"));
    fs::remove(folder / "out/notes.txt");
    // An edited file under a name the export writes does not stop --force; the edit is simply
    // replaced.
    std::ofstream(folder / "out/game.txt") << "# edited";
    run = runExportTool(demo + " " + at("out") + " --force", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(folder / "out/maps/brookhollow.txt"));

    std::ofstream(folder / "out/notes.txt") << "mine";
    run = runExportTool(demo + " " + at("out") + " --force-any", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(fs::exists(folder / "out/notes.txt"));
    // Nothing is left beside it: neither the new folder's draft nor the old folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // Replacing a folder that holds the archive would delete it.
    fs::copy_file(RPGPLAY_DEMO_ARCHIVE, folder / "out/game.rpg");
    // Here even --force-any is refused, since the archive being read lies inside the folder to be
    // replaced.
    run = runExportTool(at("out/game.rpg") + " " + at("out") + " --force-any", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("would delete the archive itself"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(folder / "out/game.rpg"));

    fs::create_directories(folder / "empty");
    EXPECT_EQ(runExportTool(demo + " " + at("empty"), folder).exitCode, 0);
    // The trailing slash leaves the path without a last name, yet the folder must be made as
    // usual.
    run = runExportTool(demo + " " + at("fresh/"), folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(folder / "fresh/game.txt"));
}

// Half an archive still comes back: the exporter says in one line that the sources rebuild it
// byte for byte, and they do, whatever the output file is named.
TEST_F(ExportCommand, ACutArchiveExportsAndIsRebuiltByteForByte) {
    Bytes demo = readBytes(RPGPLAY_DEMO_ARCHIVE);
    // The cut falls wherever half the size lands, with no regard to where a lump ends.
    demo.resize(demo.size() / 2);
    std::ofstream(folder / "cut.rpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(demo.data()),
               static_cast<std::streamsize>(demo.size()));
    ToolRun run = runExportTool(at("cut.rpg") + " " + at("out") + " > " + at("said.txt"), folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream said(folder / "said.txt");
    std::string line;
    std::getline(said, line);
    EXPECT_NE(line.find("cut.rpg: rpgplay-build gives back all " + std::to_string(demo.size()) +
                        " bytes of it, byte for byte"),
              std::string::npos)
        << line;
    std::string build =
        std::string("'") + RPGPLAY_BUILD_PROGRAM + "' " + at("out") + " " + at("other.rpg");
    // Zero from std::system means the shell ran and the build exited with 0, so this one check
    // covers both.
    ASSERT_EQ(std::system(build.c_str()), 0);
    EXPECT_EQ(readBytes(folder / "other.rpg"), demo);
}

TEST_F(ExportCommand, BadCommandLinesAndUnreadableArchives) {
    EXPECT_EQ(runExportTool("", folder).exitCode, 2);
    EXPECT_EQ(runExportTool("--bogus a b", folder).exitCode, 2);
    EXPECT_EQ(runExportTool(at("missing.rpg") + " " + at("out"), folder).exitCode, 2);
    // The archive argument is the test folder here: a path that exists but is no archive file.
    EXPECT_EQ(runExportTool(at("") + " " + at("out"), folder).exitCode, 2);
    std::ofstream(folder / "file") << "x";
    std::string demo = std::string("'") + RPGPLAY_DEMO_ARCHIVE + "'";
    // A fault in the output place gives status 1, while a bad command line or an unreadable
    // archive gives 2.
    ToolRun run = runExportTool(demo + " " + at("file"), folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("is not a folder"), std::string::npos) << run.errors;
}

} // namespace
