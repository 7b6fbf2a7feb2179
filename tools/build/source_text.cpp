#include "source_text.hpp"

#include <algorithm>
#include <charconv>

SourceError::SourceError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}

SourceError::SourceError(const std::string& file, const std::string& message)
    : std::runtime_error(file + ": " + message) {}

void SourcePlace::fail(const std::string& message) const {
    if (line > 0) {
        throw SourceError(file, line, message);
    }
    throw SourceError(file, message);
}

const std::string& SourceLine::word(std::size_t i) const {
    if (i >= words.size()) {
        fail("'" + (words.empty() ? std::string() : words[0]) + "' needs more words");
    }
    return words[i];
}

int SourceLine::number(std::size_t i, int low, int high) const {
    const std::string& text = word(i);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        fail("'" + text + "' is not a whole number");
    }
    if (value < low || value > high) {
        fail(text + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) +
             ")");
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

std::vector<std::string> splitWords(std::string_view text, const SourcePlace& place) {
    std::vector<std::string> words;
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
            if (close == std::string::npos) {
                place.fail("a quoted text is not closed");
            }
            // An empty quoted text still counts as a word.
            words.emplace_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
            ++end;
        }
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

SourceFile SourceFile::fromText(const std::string& display,
                                std::shared_ptr<const std::string> content) {
    SourceFile file;
    file.display = display;
    file.content = std::move(content);
    const std::string_view text = *file.content;
    // A byte order mark that some editors put at the start is not part of the first line.
    const std::string_view mark = "\xef\xbb\xbf";
    std::size_t at = text.starts_with(mark) ? mark.size() : 0;
    // Room for every line at once: a file of carried bytes may have a great many.
    file.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    int number = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        SourceLine line;
        line.place = {display, number};
        line.text = raw;
        // A text line ("| words") is taken as written: quotes and # are part of the text.
        std::size_t first = raw.find_first_not_of(" \t");
        if (first != std::string::npos && raw[first] == '|') {
            line.words = {"|"};
        } else {
            line.words = splitWords(raw, line.place);
        }
        file.lines.push_back(std::move(line));
    }
    return file;
}

bool SourceCursor::skipBlank() {
    while (!atEnd() && peek().isBlank()) {
        ++next;
    }
    return !atEnd();
}

std::vector<std::string> SourceCursor::takeRows(int count, int width, const std::string& what,
                                                const std::string& needs) {
    std::vector<std::string> rows;
    // The rows follow their keyword line directly.
    SourcePlace header = here();
    header.line -= atEnd() ? 0 : 1;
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
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) {
            row.remove_suffix(1);
        }
        if (static_cast<int>(row.size()) != width) {
            line.fail(what + ": row " + std::to_string(r + 1) + " has " +
                      std::to_string(row.size()) + " characters, expected " +
                      std::to_string(width));
        }
        rows.emplace_back(row);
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
