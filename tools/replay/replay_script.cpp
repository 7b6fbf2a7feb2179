#include "replay_script.hpp"

#include "io/printable.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

namespace {

// The largest count a script may give, so that a typing slip cannot run for hours.
constexpr int largestCount = 1000000;

// The words of a line; a double-quoted word may hold spaces, \" and \\. "#" outside quotes
// ends the line. False, with why, for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    std::size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    d = line[i++];
                }
                word += d;
            }
            if (!closed) {
                why = "the quoted text has no closing \"";
                return false;
            }
            // Marks the word as quoted, so that a quoted number is not a number.
            words.push_back("\"" + word);
            continue;
        }
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

std::optional<int> numberIn(const std::string& word, int smallest, int largest) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [stop, problem] = std::from_chars(word.data(), end, value);
    if (problem != std::errc() || stop != end || value < smallest || value > largest) {
        return std::nullopt;
    }
    return value;
}

// A word of the script as a message shows it: bytes that are not printable as \xNN (so that a
// script cannot send control sequences to the terminal), and cut short when long.
std::string shown(const std::string& word) {
    constexpr std::size_t longest = 40;
    std::string out = printable(std::string_view(word).substr(0, longest));
    return word.size() > longest ? out + "..." : out;
}

bool validShotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 100) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

// Parses the words of one line into `command`; the reason when they are not a command.
std::string parseCommand(const std::vector<std::string>& w, ScriptCommand& command) {
    const std::string& verb = w[0];
    auto wants = [&](std::size_t count, const char* form) -> std::string {
        return w.size() == count ? "" : std::string("expected \"") + form + "\"";
    };
    auto number = [&](std::size_t at, int smallest, int largest, const char* what, int& into) {
        std::optional<int> value = numberIn(w[at], smallest, largest);
        if (!value) {
            return std::string(what) + " must be a number from " + std::to_string(smallest) +
                   " to " + std::to_string(largest) + ", not " + shown(w[at]);
        }
        into = *value;
        return std::string();
    };
    auto direction = [&](std::size_t at, int& into) {
        std::optional<int> value = directionNamed(w[at]);
        if (!value) {
            return "no direction " + shown(w[at]) + " (up, right, down or left)";
        }
        into = *value;
        return std::string();
    };
    using C = ScriptCommand;
    if (verb == "press") {
        if (auto bad = wants(2, "press KEY"); !bad.empty()) {
            return bad;
        }
        std::optional<ScriptKey> key = keyNamed(w[1]);
        if (!key) {
            return "no key " + shown(w[1]) + " (" + keyNames() + ")";
        }
        command.kind = C::PRESS;
        command.key = *key;
        return "";
    }
    if (verb == "walk") {
        if (auto bad = wants(3, "walk DIR N"); !bad.empty()) {
            return bad;
        }
        command.kind = C::WALK;
        if (auto bad = direction(1, command.number); !bad.empty()) {
            return bad;
        }
        return number(2, 1, largestCount, "the number of steps", command.x);
    }
    if (verb == "wait") {
        if (auto bad = wants(2, "wait TICKS"); !bad.empty()) {
            return bad;
        }
        command.kind = C::WAIT;
        return number(1, 0, largestCount, "the number of ticks", command.number);
    }
    if (verb == "shot") {
        if (auto bad = wants(2, "shot NAME"); !bad.empty()) {
            return bad;
        }
        if (!validShotName(w[1])) {
            return "a shot's name is letters, digits, \"-\", \"_\" and \".\" (not first), not " +
                   shown(w[1]);
        }
        command.kind = C::SHOT;
        command.text = w[1];
        return "";
    }
    if (verb != "expect") {
        return "no command " + shown(verb) + " (press, walk, wait, shot or expect)";
    }
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "mode") {
        if (auto bad = wants(3, "expect mode title|map|text|battle"); !bad.empty()) {
            return bad;
        }
        std::optional<int> mode = modeNamed(w[2]);
        if (!mode) {
            return "no mode " + shown(w[2]) + " (title, map, text, battle or no-game)";
        }
        command.kind = C::EXPECT_MODE;
        command.number = *mode;
        return "";
    }
    if (what == "map") {
        if (auto bad = wants(3, "expect map N"); !bad.empty()) {
            return bad;
        }
        command.kind = C::EXPECT_MAP;
        return number(2, 0, 32767, "a map number", command.number);
    }
    if (what == "party") {
        if (auto bad = wants(4, "expect party X Y"); !bad.empty()) {
            return bad;
        }
        command.kind = C::EXPECT_PARTY;
        if (auto bad = number(2, -32768, 32767, "X", command.x); !bad.empty()) {
            return bad;
        }
        return number(3, -32768, 32767, "Y", command.y);
    }
    if (what == "facing") {
        if (auto bad = wants(3, "expect facing DIR"); !bad.empty()) {
            return bad;
        }
        command.kind = C::EXPECT_FACING;
        return direction(2, command.number);
    }
    if (what == "tag") {
        if (auto bad = wants(4, "expect tag N on|off"); !bad.empty()) {
            return bad;
        }
        command.kind = C::EXPECT_TAG;
        if (w[3] != "on" && w[3] != "off") {
            return "a tag is on or off, not " + shown(w[3]);
        }
        command.on = w[3] == "on";
        return number(2, 2, 32767, "a tag number", command.number);
    }
    if (what == "text") {
        if (w.size() != 3 || w[2].empty() || w[2][0] != '"') {
            return "expected \"expect text \\\"...\\\"\"";
        }
        command.kind = C::EXPECT_TEXT;
        command.text = w[2].substr(1);
        return "";
    }
    if (what == "npc") {
        if (w.size() != 6 || w[3] != "at") {
            return "expected \"expect npc N at X Y\"";
        }
        command.kind = C::EXPECT_NPC;
        if (auto bad = number(2, 0, 299, "an NPC placement number", command.number); !bad.empty()) {
            return bad;
        }
        if (auto bad = number(4, -32768, 32767, "X", command.x); !bad.empty()) {
            return bad;
        }
        return number(5, -32768, 32767, "Y", command.y);
    }
    return "no expectation " + shown(what) + " (mode, map, party, facing, tag, text or npc)";
}

} // namespace

bool readScript(std::istream& in, std::vector<ScriptCommand>& commands, ScriptError& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> words;
        std::string why;
        if (splitWords(line, words, why) && words.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = number;
        if (why.empty()) {
            // A quoted word stands only where text is expected.
            why = words[0][0] == '"' ? "a line starts with a command, not with text"
                                     : parseCommand(words, command);
        }
        if (!why.empty()) {
            error = {number, why};
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}
