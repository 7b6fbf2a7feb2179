/*
 * Formats single messages and builds the closing report of a build's mistakes. The report sorts
 * pointers to the stored errors, drops repeats, prints up to the limit and ends with the total.
 * fileRead() has to be called as files are read, since the sort takes the file order from it.
 */
#include "source_messages.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

std::string formatSourceMessage(const SourceMessage& message) {
    const SourcePlace& place = message.place;
    std::string where = place.file + ":";
    if (place.line > 0) {
        where += std::to_string(place.line) + ":";
        // Only errors show a column, and 0 stands for an unknown one.
        if (message.level == SourceMessage::ERROR && place.column > 0) {
            where += std::to_string(place.column) + ":";
        }
    }
    const char* level = message.level == SourceMessage::WARNING ? "warning: "
                        : message.level == SourceMessage::NOTE  ? "note: "
                                                                : "";
    return where + " " + level + message.text;
}

std::string SourceErrors::report() const {
    // Pointers are sorted, so the const method leaves the stored errors in the order they were
    // added.
    std::vector<const SourceMessage*> sorted;
    for (const SourceMessage& error : errors) {
        sorted.push_back(&error);
    }
    auto key = [this](const SourceMessage* m) {
        auto file = fileOrder.find(m->place.file);
        // What a whole file lacks is found once it has been read: after its lines.
        int line = m->place.line > 0 ? m->place.line : std::numeric_limits<int>::max();
        // A file never noted as read gets the map's size: with two files read as 0 and 1 it gets 2
        // and sorts after both. Several such files tie there and are ordered by name.
        return std::make_tuple(file == fileOrder.end() ? fileOrder.size() : file->second,
                               m->place.file, line, m->place.column);
    };
    // Stable: two mistakes at one place keep the order they were found in.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [&](const SourceMessage* a, const SourceMessage* b) { return key(a) < key(b); });
    // A mistake that several readers run into is told once.
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const SourceMessage* a, const SourceMessage* b) {
                                 // Repeats have equal sort keys, and unique() compares neighbours,
                                 // so this has to follow the sort.
                                 return a->place.file == b->place.file &&
                                        a->place.line == b->place.line &&
                                        a->place.column == b->place.column && a->text == b->text;
                             }),
                 sorted.end());
    std::string text;
    for (std::size_t i = 0; i < sorted.size() && i < shownAtMost; ++i) {
        text += formatSourceMessage(*sorted[i]) + "\n";
    }
    // The counts are taken after repeats are dropped: 103 different mistakes print 100 lines, "and
    // 3 more" and "103 errors".
    if (sorted.size() > shownAtMost) {
        text += "and " + std::to_string(sorted.size() - shownAtMost) + " more\n";
    }
    return text + std::to_string(sorted.size()) + (sorted.size() == 1 ? " error" : " errors");
}
