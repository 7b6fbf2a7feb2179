#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Where a thing was written, kept so that later checks can point at it.
struct SourcePlace {
    std::string file;
    int line = 0;   // 0: the file as a whole
    int column = 0; // 1 for the first character of the line; 0 when not known

    [[noreturn]] void fail(const std::string& message) const;
};

// A mistake in the game sources: where it is and what is wrong, shown as
// "file:line:column: message".
class SourceError : public std::runtime_error {
  public:
    SourceError(const SourcePlace& place, const std::string& message);
    // An error that belongs to a whole file (it cannot be read, or lacks something).
    SourceError(const std::string& file, const std::string& message);

    const SourcePlace& where() const { return place; }
    const std::string& message() const { return text; }

  private:
    SourcePlace place;
    std::string text;
};

// Thrown where a mistake follows from one already reported (a layer of a map whose size was
// wrong): the reader skips what it was reading, and nothing more is said.
class AlreadyReported : public std::runtime_error {
  public:
    AlreadyReported() : std::runtime_error("already reported") {}
};

// One line of a source file, split into words. A word in double quotes may hold spaces.
struct SourceLine {
    SourcePlace place;
    std::string_view text;          // the line as written, without its line end (in its file)
    std::vector<std::string> words; // empty for blank and comment lines

    bool isBlank() const { return words.empty(); }
    const std::string& word(std::size_t i) const;
    // Word i as a whole number in [low, high].
    int number(std::size_t i, int low, int high) const;
    // Words i.. joined with single spaces.
    std::string rest(std::size_t i) const;
    // Where word i starts; just past the line's last word when there is no word i. Found
    // from the text when asked: most lines are never pointed into.
    SourcePlace wordPlace(std::size_t i) const;
    [[noreturn]] void fail(const std::string& message) const { place.fail(message); }
    [[noreturn]] void failAt(std::size_t i, const std::string& message) const {
        wordPlace(i).fail(message);
    }
};

// A whole source file, read at once; `display` is how errors name it. Its lines are views of
// `text`, which the file keeps.
class SourceFile {
  public:
    // A line whose words cannot be split (a quote left open) goes into `problems` and is read
    // as if the quote closed at its end.
    static SourceFile fromText(const std::string& display, std::shared_ptr<const std::string> text,
                               std::vector<SourceError>* problems = nullptr);
    static SourceFile fromText(const std::string& display, const std::string& text,
                               std::vector<SourceError>* problems = nullptr) {
        return fromText(display, std::make_shared<const std::string>(text), problems);
    }

    const std::string& name() const { return display; }
    std::size_t lineCount() const { return lines.size(); }
    const SourceLine& line(std::size_t i) const { return lines[i]; }

  private:
    std::string display;
    std::shared_ptr<const std::string> content;
    std::vector<SourceLine> lines;
};

// Walks the lines of a file. Blocks of the game format start with a keyword line; pictures and
// map layers that follow a keyword are taken row by row exactly as written.
class SourceCursor {
  public:
    explicit SourceCursor(const SourceFile& file) : file(file) {}

    // Skips blank and comment lines; false at the end of the file.
    bool skipBlank();
    bool atEnd() const { return next >= file.lineCount(); }
    const SourceLine& peek() const { return file.line(next); }
    const SourceLine& take() { return file.line(next++); }
    // The next `count` lines as rows of exactly `width` characters. `what` names them in errors
    // and `needs` says where the count comes from ("the map's size needs 3"). A line that starts
    // with a keyword of the block being read is never taken as a row.
    // `columns`, when given, receives where each row starts on its line. The rows are views of
    // the file's text, which lives as long as the file (a build keeps it to the end).
    std::vector<std::string_view> takeRows(int count, int width, const std::string& what,
                                           const std::string& needs,
                                           std::vector<int>* columns = nullptr);
    // The first words that start a keyword line where rows are read.
    void setKeywords(std::function<bool(const std::string&)> isKeyword) {
        keywords = std::move(isKeyword);
    }
    const std::function<bool(const std::string&)>& keywordTest() const { return keywords; }
    // Where the next line would be (the end of the file when there is none).
    SourcePlace here() const;
    const SourceFile& source() const { return file; }

  private:
    const SourceFile& file;
    std::size_t next = 0;
    std::function<bool(const std::string&)> keywords;
};

// Adds the keywords of a block to those that end rows, while the block is read.
class BlockKeywords {
  public:
    BlockKeywords(SourceCursor& cursor, const std::function<bool(const std::string&)>& block);
    ~BlockKeywords();
    BlockKeywords(const BlockKeywords&) = delete;
    BlockKeywords& operator=(const BlockKeywords&) = delete;

  private:
    SourceCursor& cursor;
    std::function<bool(const std::string&)> outer;
};

// Splits a line into words: spaces separate, "double quotes" keep spaces, and a word starting
// with # begins a comment that runs to the end of the line. `columns`, when given, receives
// where each word starts.
std::vector<std::string> splitWords(std::string_view text, const SourcePlace& place,
                                    std::vector<int>* columns = nullptr);
