#pragma once

#include "source_text.hpp"
#include "spelling.hpp"

#include <cstddef>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

// The words of the game format are tables: a block's keywords with the shape of their lines,
// and the allowed words of an argument with what they stand for. Messages list the allowed words
// from the same tables, and the format's reference is checked against them.

// One allowed word of an argument and the value it stands for.
struct WordChoice {
    const char* word;
    int value;
};

// "a, b or c"
std::string listWords(const std::vector<std::string>& words);
// What to write instead of `word`: "; did you mean 'x'?" when an allowed word is close, else
// "; use a, b or c".
std::string insteadOf(const std::string& word, const std::vector<std::string>& allowed);
std::vector<std::string> wordsOf(std::span<const WordChoice> choices);

// Word `at` of `line` as one of `choices`; otherwise fails with "'W' is not WHAT; use a, b or c".
int chooseWord(const SourceLine& line, std::size_t at, std::span<const WordChoice> choices,
               const std::string& what);
// As chooseWord, but a whole number in [low, high] is allowed too.
int chooseWordOrNumber(const SourceLine& line, std::size_t at, std::span<const WordChoice> choices,
                       const std::string& what, int low, int high);

inline constexpr std::size_t anyCount = std::numeric_limits<std::size_t>::max();

// A keyword of one kind of block and how its line is read. `fewest` and `most` count the words
// of the line, the keyword included; a longer line fails with `tooMany` when it is given (a
// list over its limit), else with the usage.
template <class Context> struct Keyword {
    const char* word;
    void (*read)(Context&, const SourceLine&);
    const char* usage; // "size WIDTH HEIGHT"
    std::size_t fewest;
    std::size_t most;
    bool once = false; // may be given only once in its block
    const char* tooMany = nullptr;
};

// Fails unless the line has between `fewest` and `most` words.
void checkWordCount(const SourceLine& line, const char* usage, std::size_t fewest, std::size_t most,
                    const char* tooMany);

// Where the once-only keywords of one block were given.
class KeywordsGiven {
  public:
    void note(const char* word, const SourcePlace& place);

  private:
    std::map<std::string, SourcePlace> places;
};

template <class Context> std::vector<std::string> wordsOf(std::span<const Keyword<Context>> table) {
    std::vector<std::string> words;
    for (const auto& k : table) {
        words.push_back(k.word);
    }
    return words;
}

template <class Context>
const Keyword<Context>* findKeyword(std::span<const Keyword<Context>> table,
                                    const std::string& word) {
    for (const auto& k : table) {
        // The first letters differ for most keywords: a whole comparison only where they agree.
        if (word[0] == k.word[0] && word == k.word) {
            return &k;
        }
    }
    return nullptr;
}

// The keywords that start a block at the top level of a file.
std::vector<std::string> topLevelWords();

// Reads `line` with its keyword's entry of `table`; an unknown keyword fails naming `what`
// ("map setting") and the keyword meant, or listing the allowed keywords.
template <class Context>
void readKeywordLine(std::span<const Keyword<Context>> table, Context& context,
                     const SourceLine& line, KeywordsGiven& given, const std::string& what) {
    const Keyword<Context>* keyword = findKeyword(table, line.word(0));
    if (!keyword) {
        line.fail("unknown " + what + " '" + line.word(0) + "'" +
                  insteadOf(line.word(0), wordsOf(table)));
    }
    checkWordCount(line, keyword->usage, keyword->fewest, keyword->most, keyword->tooMany);
    if (keyword->once) {
        given.note(keyword->word, line.place);
    }
    keyword->read(context, line);
}

// Every word the builder gives a meaning to, by where it is used: the format's reference must
// name each of them.
struct VocabularyGroup {
    std::string where;
    std::vector<std::string> words;
};
std::vector<VocabularyGroup> sourceVocabulary();
