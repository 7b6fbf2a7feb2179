#include "source_text.hpp"

#include "io/parallel_for.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>

namespace {

// Calls `word(start, from, length)` for each word of `text`: where it starts on the line, and
// its characters (inside the quotes for a quoted word). Fails on a quote left open.
template <class Word> void walkWords(std::string_view text, const SourcePlace& place, Word word) {
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        if (c == '"') {
            std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) {
                SourcePlace open = place;
                open.column = static_cast<int>(i) + 1;
                open.fail("a quoted text is not closed");
            }
            // An empty quoted text still counts as a word.
            word(i, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // Not find_first_of, which asks memchr about every character of a long art row.
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
            ++end;
        }
        word(i, i, end - i);
        i = end;
    }
}

} // namespace

SourceError::SourceError(const SourcePlace& place, const std::string& message)
    : std::runtime_error(message), place(place), text(message) {}

SourceError::SourceError(const std::string& file, const std::string& message)
    : SourceError(SourcePlace{file, 0, 0}, message) {}

void SourcePlace::fail(const std::string& message) const {
    throw SourceError(*this, message);
}

SourcePlace SourceLine::wordPlace(std::size_t i) const {
    SourcePlace at = place;
    std::vector<int> columns;
    auto starts = [&](std::size_t start, std::size_t, std::size_t) {
        columns.push_back(static_cast<int>(start) + 1);
    };
    if (words.size() == 1 && words[0] == "|") {
        columns = {place.column}; // a text line is one word
    } else {
        try {
            walkWords(text, place, starts);
        } catch (const SourceError&) {
            // Read as if the quote left open closed at the end, as the line was.
            columns.clear();
            walkWords(std::string(text) + '"', place, starts);
        }
    }
    if (i < columns.size()) {
        at.column = columns[i];
    } else if (!columns.empty()) {
        // Just past the last word: where the missing one would go.
        std::size_t end = text.find_last_not_of(" \t");
        at.column = end == std::string::npos ? 1 : static_cast<int>(end) + 2;
    }
    return at;
}

const std::string& SourceLine::word(std::size_t i) const {
    if (i >= words.size()) {
        failAt(i, "'" + (words.empty() ? std::string() : words[0]) + "' needs more words");
    }
    return words[i];
}

int SourceLine::number(std::size_t i, int low, int high) const {
    const std::string& text = word(i);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        failAt(i, "'" + text + "' is not a whole number");
    }
    if (value < low || value > high) {
        failAt(i, text + " is out of range (" + std::to_string(low) + " to " +
                      std::to_string(high) + ")");
    }
    return value;
}

std::string SourceLine::rest(std::size_t i) const {
    std::string joined;
    for (std::size_t k = i; k < words.size(); ++k) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += words[k];
    }
    return joined;
}

std::vector<std::string> splitWords(std::string_view text, const SourcePlace& place,
                                    std::vector<int>* columns) {
    std::vector<std::string> words;
    walkWords(text, place, [&](std::size_t start, std::size_t from, std::size_t length) {
        if (columns) {
            columns->push_back(static_cast<int>(start) + 1);
        }
        words.emplace_back(text.substr(from, length));
    });
    return words;
}

namespace {

// Line `number` of a file, `raw` its text without the line end. A line whose words cannot be
// split goes into `problems` (read as if the quote closed at its end), or is thrown without it.
SourceLine readLine(const std::string& display, std::string_view raw, int number,
                    std::vector<SourceError>* problems) {
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
    }
    SourceLine line;
    // A line is pointed at by its first character after the indentation.
    std::size_t first = raw.find_first_not_of(" \t");
    line.place = {display, number, first == std::string::npos ? 1 : static_cast<int>(first) + 1};
    line.text = raw;
    // A text line ("| words") is taken as written: quotes and # are part of the text.
    if (first != std::string::npos && raw[first] == '|') {
        line.words = {"|"};
        return line;
    }
    try {
        line.words = splitWords(raw, line.place);
    } catch (const SourceError& e) {
        if (!problems) {
            throw;
        }
        problems->push_back(e);
        line.words = splitWords(std::string(raw) + '"', line.place);
    }
    return line;
}

// The lines of `text` (whole lines, the first numbered `number`), each given to `add`.
template <class Add>
void readLines(const std::string& display, std::string_view text, int number,
               std::vector<SourceError>* problems, Add add) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        add(readLine(display, text.substr(at, end - at), number++, problems));
        at = end + 1;
    }
}

// A part of a file read on its own: its lines (`count` of them, from line `first`, the file's
// line first - 1 in its list), and the mistakes in them.
struct LineChunk {
    std::string_view text;
    int first = 1;
    std::size_t count = 0;
    std::vector<SourceError> problems;
    std::exception_ptr failed;
};

// Files from this size are read in parts side by side: reading a byte into words costs about as
// much as copying sixteen, so a few hundred kilobytes of art (the backdrops of an exported game)
// are worth the threads.
constexpr std::size_t chunkBytes = std::size_t{16} << 10;
constexpr std::size_t wordWorkPerByte = 16;

// `text` in parts of whole lines, about chunkBytes each.
std::vector<LineChunk> lineChunks(std::string_view text) {
    std::vector<LineChunk> chunks;
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + chunkBytes);
        end = end == text.size() ? end : std::min(text.find('\n', end), text.size());
        const std::string_view part = text.substr(at, std::min(end + 1, text.size()) - at);
        // Every line of the part ends in a line end, but perhaps the file's last.
        const auto count = static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n')) +
                           (part.back() == '\n' ? 0 : 1);
        chunks.push_back({part, line, count, {}, {}});
        line += static_cast<int>(count);
        at = end + 1;
    }
    return chunks;
}

} // namespace

SourceFile SourceFile::fromText(const std::string& display,
                                std::shared_ptr<const std::string> content,
                                std::vector<SourceError>* problems) {
    SourceFile file;
    file.display = display;
    file.content = std::move(content);
    std::string_view text = *file.content;
    // A byte order mark that some editors put at the start is not part of the first line.
    const std::string_view mark = "\xef\xbb\xbf";
    if (text.starts_with(mark)) {
        text.remove_prefix(mark.size());
    }
    if (text.size() * wordWorkPerByte < parallelFromBytes) {
        // Room for every line at once: a file of carried bytes may have a great many.
        file.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                           1);
        readLines(display, text, 1, problems,
                  [&](SourceLine line) { file.lines.push_back(std::move(line)); });
        return file;
    }
    std::vector<LineChunk> chunks = lineChunks(text);
    file.lines.resize(static_cast<std::size_t>(chunks.back().first - 1) + chunks.back().count);
    forEachIndex(chunks.size(), text.size() * wordWorkPerByte, [&](std::size_t i) {
        LineChunk& chunk = chunks[i];
        auto next = file.lines.begin() + (chunk.first - 1); // each part fills its own lines
        try {
            readLines(display, chunk.text, chunk.first, problems ? &chunk.problems : nullptr,
                      [&](SourceLine line) { *next++ = std::move(line); });
        } catch (...) {
            chunk.failed = std::current_exception(); // the first in the file is thrown
        }
    });
    for (LineChunk& chunk : chunks) {
        if (chunk.failed) {
            std::rethrow_exception(chunk.failed);
        }
        if (problems) {
            std::move(chunk.problems.begin(), chunk.problems.end(), std::back_inserter(*problems));
        }
    }
    return file;
}

bool SourceCursor::skipBlank() {
    while (!atEnd() && peek().isBlank()) {
        ++next;
    }
    return !atEnd();
}

std::vector<std::string_view> SourceCursor::takeRows(int count, int width, const std::string& what,
                                                     const std::string& needs,
                                                     std::vector<int>* columns) {
    std::vector<std::string_view> rows;
    // The rows follow their keyword line directly.
    SourcePlace header = next > 0 ? file.line(next - 1).place : here();
    for (int r = 0; r < count; ++r) {
        bool keywordLine =
            !atEnd() && !peek().words.empty() && keywords && keywords(peek().words[0]);
        if (atEnd() || keywordLine) {
            header.fail(what + " has " + std::to_string(r) + (r == 1 ? " row" : " rows") +
                        ", but " + needs + " " + std::to_string(count));
        }
        const SourceLine& line = take();
        std::string_view row = line.text;
        // Leading spaces indent the picture; trailing ones are editor noise.
        std::size_t first = row.find_first_not_of(" \t");
        row = first == std::string_view::npos ? std::string_view() : row.substr(first);
        if (columns) {
            columns->push_back(line.place.column);
        }
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) {
            row.remove_suffix(1);
        }
        if (static_cast<int>(row.size()) != width) {
            line.fail(what + ": row " + std::to_string(r + 1) + " has " +
                      std::to_string(row.size()) + " characters, expected " +
                      std::to_string(width));
        }
        rows.push_back(row);
    }
    return rows;
}

BlockKeywords::BlockKeywords(SourceCursor& cursor,
                             const std::function<bool(const std::string&)>& block)
    : cursor(cursor), outer(cursor.keywordTest()) {
    cursor.setKeywords([outer = outer, block](const std::string& word) {
        return block(word) || (outer && outer(word));
    });
}

BlockKeywords::~BlockKeywords() {
    cursor.setKeywords(outer);
}

SourcePlace SourceCursor::here() const {
    if (atEnd()) {
        return {file.name(), static_cast<int>(file.lineCount())};
    }
    return peek().place;
}
