#pragma once

#include "source_text.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What a build says about its sources: its mistakes, and what builds but would play wrong.
struct SourceMessage {
    enum Level { ERROR, WARNING, NOTE };
    Level level = ERROR;
    SourcePlace place;
    std::string text;
};

// The one way a message is shown: "file:line:column: text" for an error, "file:line: warning:
// text" or "file:line: note: text" for the others, and "file: text" for a whole file.
std::string formatSourceMessage(const SourceMessage& message);

// The mistakes of one build, shown in the order the files were read and by line in each file.
class SourceErrors {
  public:
    static constexpr std::size_t shownAtMost = 100;

    // Files are ordered as they are first read; others come after them.
    void fileRead(const std::string& file) { fileOrder.try_emplace(file, fileOrder.size()); }
    void add(const SourceError& error) { add(error.where(), error.message()); }
    void add(const SourcePlace& place, const std::string& text) {
        errors.push_back({SourceMessage::ERROR, place, text});
    }
    bool any() const { return !errors.empty(); }
    std::size_t count() const { return errors.size(); }
    // One message a line (at most 100, then "and N more"), then the count: "3 errors".
    std::string report() const;

  private:
    std::map<std::string, std::size_t> fileOrder;
    std::vector<SourceMessage> errors;
};
