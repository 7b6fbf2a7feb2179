// Replacing a file by rename, as the watching player sees it: a reader that holds the old file
// keeps reading the old bytes, and the file's stamp tells the new file from the old.
#include "io/file_stamp.hpp"
#include "io/file_write.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// One file goes through replacing, appending and removal, and each step compares its stamp with an
// earlier one, so the order of the steps matters.
TEST(ReplaceFile, AReaderHoldingTheOldFileReadsTheOldBytesAndTheStampChanges) {
    TempFolder folder("replace");
    const std::string path = (folder / "game.rpg").string();
    std::string error;
    ASSERT_TRUE(replaceFile(path, bytesOf("old archive"), error)) << error;
    const FileStamp before = stampOf(path);
    EXPECT_TRUE(before.exists);
    EXPECT_EQ(stampOf(path), before) << "an unchanged file keeps its stamp";

    // The descriptor stays open across the replacement. Three bytes are read before it, so the
    // later read has to carry on at offset 3 of the old file: "old", then " archive".
    const int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    char first[4] = {};
    ASSERT_EQ(::read(held, first, 3), 3);
    ASSERT_TRUE(replaceFile(path, bytesOf("new archive!"), error)) << error;

    char rest[32] = {};
    const ssize_t got = ::read(held, rest, sizeof rest - 1);
    ::close(held);
    EXPECT_EQ(std::string(first) + std::string(rest, got > 0 ? got : 0), "old archive");
    std::ifstream now(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), {}), "new archive!");

    const FileStamp after = stampOf(path);
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.sameFile(before)) << "renamed into place: another file";

    // The temporary stream is closed at the end of this statement, so the added bytes are in the
    // file before it is stamped. Equality notices the change in content, while sameFile looks only
    // at which file it is.
    std::ofstream(path, std::ios::app) << "more";
    const FileStamp appended = stampOf(path);
    EXPECT_NE(appended, after);
    EXPECT_TRUE(appended.sameFile(after)) << "written in place: the same file";

    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_FALSE(stampOf(path).exists);
    // A missing file has the same stamp as a default-built one.
    EXPECT_EQ(stampOf(path), FileStamp{});
}

} // namespace
