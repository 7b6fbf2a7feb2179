// Sources held in memory build exactly as the same files in a folder, and their includes are
// resolved the same way: relative to the including file, never outside the sources' root.
#include "archive_build.hpp"
#include "small_game.hpp"

#include <gtest/gtest.h>

namespace {

std::string buildInMemory(const SourceFiles& files, ArchiveWriter& writer) {
    std::string error;
    compileSources(MemoryFolder(files), "", "SMALL", writer, &error);
    return error;
}

TEST(MemorySources, BuildTheSameArchiveAsTheFolder) {
    SourceFiles files = smallGame();
    ScratchFolder folder("memory");
    writeSources(folder, files);
    ArchiveWriter fromDisk;
    std::string error;
    ASSERT_TRUE(compileGame(folder.path().string(), "SMALL", fromDisk, &error)) << error;
    ArchiveWriter fromMemory;
    EXPECT_EQ(buildInMemory(files, fromMemory), "");
    EXPECT_TRUE(fromMemory.bytes() == fromDisk.bytes());
}

TEST(MemorySources, IncludesAreFoundAsOnDisk) {
    struct Case {
        std::string include;
        std::string error; // empty: builds
    } cases[] = {
        {"include parts/more.txt\ninclude ./parts/more.txt", "parts/more.txt is already included"},
        {"include parts/../parts/more.txt", ""},
        {"include ../outside.txt", "../outside.txt leaves the sources folder"},
        {"include /outside.txt", "/outside.txt is an absolute path"},
        {"include parts", "parts does not exist"},
    };
    for (const Case& c : cases) {
        SourceFiles files = smallGame();
        files["parts/more.txt"] = "# nothing more\n";
        files["outside.txt"] = "# not reached through ..\n";
        replaceInSources(files, "hero Robin", c.include + "\nhero Robin");
        ArchiveWriter writer;
        std::string error = buildInMemory(files, writer);
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.include;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.include << ": " << error;
        }
    }
}

} // namespace
