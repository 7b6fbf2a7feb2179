// A source file large enough to be read in parts side by side gives the lines, words, places
// and mistakes that reading it line by line gives.
#include "source_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Lines of every kind a file holds: words, quotes, comments, text lines, blank lines, a line
// ending "\r\n", art rows; `open` is a line whose quote is left open.
std::string manyLines(int count, const std::vector<int>& open) {
    std::string text = "\xef\xbb\xbf";
    for (int i = 0; i < count; ++i) {
        bool left = std::find(open.begin(), open.end(), i) != open.end();
        switch (i % 6) {
        case 0:
            text += "box b" + std::to_string(i) + " \"two words\" 3 # a comment\n";
            break;
        case 1:
            text += "  | a text line with \"quotes\" and # kept\n";
            break;
        case 2:
            text += "\n";
            break;
        case 3:
            text += std::string(320, 'a' + static_cast<char>(i % 26)) + "\r\n";
            break;
        case 4:
            text += left ? "say \"never closed\n" : "\tindented words here\n";
            break;
        default:
            text += "# only a comment\n";
        }
    }
    return text + "last line without its end";
}

// What reading `text` one line at a time gives: each line read on its own (a file of one line,
// which keeps the line's text).
std::vector<SourceFile> oneByOne(const std::string& text) {
    std::vector<SourceFile> lines;
    std::vector<SourceError> problems;
    std::size_t at = 3; // past the byte order mark
    while (at < text.size()) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(SourceFile::fromText("big.txt", text.substr(at, end - at), &problems));
        at = end + 1;
    }
    return lines;
}

TEST(SourceText, ALargeFileReadsAsLineByLine) {
    // Hundreds of kilobytes: read in several parts.
    const std::string text = manyLines(6000, {40, 5002});
    ASSERT_GT(text.size(), std::size_t{400} << 10);
    std::vector<SourceError> problems;
    SourceFile file = SourceFile::fromText("big.txt", text, &problems);
    const std::vector<SourceFile> alone = oneByOne(text);
    ASSERT_EQ(file.lineCount(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        const SourceLine& got = file.line(i);
        // A blank line read alone is a file of no lines.
        const SourceLine blank;
        const SourceLine& expected = alone[i].lineCount() ? alone[i].line(0) : blank;
        ASSERT_EQ(got.place.line, static_cast<int>(i) + 1);
        ASSERT_EQ(got.text, expected.text) << i;
        ASSERT_EQ(got.words, expected.words) << i;
        if (!expected.text.empty()) {
            ASSERT_EQ(got.place.column, expected.place.column) << i;
        }
    }
    // The two open quotes, in the order of the file, at their own lines.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].where().line, 41);
    EXPECT_EQ(problems[1].where().line, 5003);

    // Without a place for problems, the first in the file is the one thrown.
    try {
        SourceFile::fromText("big.txt", text);
        ADD_FAILURE() << "no mistake thrown";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.where().line, 41);
        EXPECT_EQ(e.where().file, "big.txt");
    }
}

} // namespace
