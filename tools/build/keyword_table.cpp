/*
 * Looks words up in tables of allowed words and words the messages for those that do not fit. The
 * choosing functions return the value beside the word, and their hints are made from the same
 * table, so a hint cannot list a word that would be refused. checkWordCount and
 * KeywordsGiven::note are the checks readKeywordLine makes before it calls a keyword's reader.
 */
#include "keyword_table.hpp"

#include <charconv>

std::string listWords(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            // For a, b and c the last word has i = 2, so i + 1 equals the size and the result is
            // "a, b or c". One word stands alone, and an empty list gives an empty text.
            text += i + 1 == words.size() ? " or " : ", ";
        }
        text += words[i];
    }
    return text;
}

std::string insteadOf(const std::string& word, const std::vector<std::string>& allowed) {
    std::string close = didYouMean(word, allowed);
    return close.empty() ? "; use " + listWords(allowed) : close;
}

std::vector<std::string> wordsOf(std::span<const WordChoice> choices) {
    std::vector<std::string> words;
    for (const WordChoice& c : choices) {
        words.push_back(c.word);
    }
    return words;
}

namespace {

const WordChoice* findChoice(std::span<const WordChoice> choices, const std::string& word) {
    for (const WordChoice& c : choices) {
        if (word == c.word) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

int chooseWord(const SourceLine& line, std::size_t at, std::span<const WordChoice> choices,
               const std::string& what) {
    const std::string& word = line.word(at);
    const WordChoice* choice = findChoice(choices, word);
    if (!choice) {
        line.failAt(at, "'" + word + "' is not " + what + insteadOf(word, wordsOf(choices)));
    }
    return choice->value;
}

int chooseWordOrNumber(const SourceLine& line, std::size_t at, std::span<const WordChoice> choices,
                       const std::string& what, int low, int high) {
    const std::string& word = line.word(at);
    if (const WordChoice* choice = findChoice(choices, word)) {
        return choice->value;
    }
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must use up the whole word: "12x" stops at the x and is refused here, as is one
    // too large for an int. One that is merely outside low to high goes on to line.number.
    if (error != std::errc() || end != word.data() + word.size()) {
        std::string close = didYouMean(word, wordsOf(choices));
        line.failAt(at,
                    "'" + word + "' is not " + what +
                        (close.empty() ? "; use " + listWords(wordsOf(choices)) + ", or a number " +
                                             std::to_string(low) + " to " + std::to_string(high)
                                       : close));
    }
    return line.number(at, low, high);
}

void checkWordCount(const SourceLine& line, const char* usage, std::size_t fewest, std::size_t most,
                    const char* tooMany) {
    if (line.words.size() < fewest) {
        line.failAt(line.words.size(), "'" + line.words[0] + "' needs more words: " + usage);
    }
    if (line.words.size() > most) {
        if (tooMany) {
            line.fail(tooMany);
        }
        // Words count from 0, so words[most] is the first one too many: with a limit of 3 it is
        // the fourth word.
        line.failAt(most, "unexpected '" + line.words[most] + "': " + usage);
    }
}

void KeywordsGiven::note(const char* word, const SourcePlace& place) {
    // try_emplace leaves an existing entry alone, so a third use is also reported against the
    // first place.
    auto [it, added] = places.try_emplace(word, place);
    if (!added) {
        place.fail("'" + std::string(word) + "' is already given at " + it->second.file + ":" +
                   std::to_string(it->second.line));
    }
}
