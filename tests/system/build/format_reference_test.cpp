/*
 * Compares the reference section of FORMAT.md with the words the builder knows, in both
 * directions. Both tests cut that section out of the file, collect its code spans and split them
 * into words. One looks up each builder word among them, the other looks up the leading word of
 * each span in a keyword row's first cell among the builder's words. A keyword added or removed on
 * one side alone therefore fails.
 */
#include "keyword_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The reference section of the format's description: from its heading to the end.
std::string referenceSection() {
    std::ifstream in(std::string(RPGPLAY_DEMO_SOURCE) + "/FORMAT.md");
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    // The newlines around the heading make it match only as a whole line. An unreadable file gives
    // the same empty result as a missing heading.
    std::size_t at = all.find("\n## Reference\n");
    return at == std::string::npos ? std::string() : all.substr(at);
}

// The words of a code span, split where the format's notation joins them: spaces, optional
// parts in brackets and alternatives (`a|b`, escaped in tables as `a\|b`).
std::vector<std::string> spanWords(std::string span) {
    std::string spaced;
    for (std::size_t i = 0; i < span.size(); ++i) {
        // Only the backslash is dropped; the bar is handled on the next turn and stays a word of
        // its own. So `on\|off [wait]` gives on, |, off and wait.
        if (span[i] == '\\' && i + 1 < span.size() && span[i + 1] == '|') {
            continue;
        }
        if (span[i] == '|') {
            spaced += " | ";
        } else if (span[i] == '[' || span[i] == ']' || span[i] == ',') {
            spaced += ' ';
        } else {
            spaced += span[i];
        }
    }
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// Every code span of `text`, in order.
std::vector<std::string> codeSpans(const std::string& text) {
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos;) {
        std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        spans.push_back(text.substr(open + 1, close - open - 1));
        // The search resumes after the closing backtick, so the prose between two spans is not
        // taken for one. A backtick without a partner ends the list.
        open = text.find('`', close + 1);
    }
    return spans;
}

TEST(FormatReference, NamesEveryWordTheBuilderKnows) {
    std::string reference = referenceSection();
    ASSERT_FALSE(reference.empty()) << "FORMAT.md has no '## Reference' section";
    std::set<std::string> documented;
    for (const std::string& span : codeSpans(reference)) {
        for (const std::string& word : spanWords(span)) {
            documented.insert(word);
        }
    }
    for (const VocabularyGroup& group : sourceVocabulary()) {
        for (const std::string& word : group.words) {
            EXPECT_TRUE(documented.count(word)) << group.where << ": '" << word << "'";
        }
    }
}

TEST(FormatReference, DocumentsNoKeywordTheBuilderLacks) {
    std::set<std::string> known;
    for (const VocabularyGroup& group : sourceVocabulary()) {
        known.insert(group.words.begin(), group.words.end());
    }
    std::istringstream lines(referenceSection());
    for (std::string line; std::getline(lines, line);) {
        // The first cell of a keyword table's row.
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        // Searching from position 2 steps over the row's opening bar. An escaped bar follows a
        // backslash, not a space, so it does not end the cell early.
        std::string cell = line.substr(0, line.find(" |", 2));
        for (const std::string& span : codeSpans(cell)) {
            std::string first = spanWords(span).at(0);
            // A first word made only of capitals and hyphens, such as TILE-NAME, stands for a
            // value the writer picks, so the builder need not know it.
            bool placeholder = std::all_of(first.begin(), first.end(), [](unsigned char c) {
                return std::isupper(c) || c == '-';
            });
            EXPECT_TRUE(placeholder || known.count(first)) << line;
        }
    }
}

} // namespace
