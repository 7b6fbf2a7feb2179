#include "replay_script.hpp"

#include "data/rpg.hpp"
#include "io/printable.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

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

// A map or tag named by a word that is not a whole number (or by quoted text).
bool nameGiven(const std::string& word, ScriptCommand& command) {
    const bool quoted = !word.empty() && word[0] == '"';
    const std::string text = quoted ? word.substr(1) : word;
    if (!quoted && !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos) {
        return false;
    }
    command.name = text;
    command.named = true;
    return true;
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

// The words of one script line and the readers its commands share. Each reader gives the reason
// the words are not what it reads, or "" when they are.
struct ScriptLine {
    const std::vector<std::string>& words;

    const std::string& operator[](std::size_t at) const { return words[at]; }
    std::size_t size() const { return words.size(); }

    std::string number(std::size_t at, int smallest, int largest, const char* what,
                       int& into) const {
        std::optional<int> value = numberIn(words[at], smallest, largest);
        if (!value) {
            return std::string(what) + " must be a number from " + std::to_string(smallest) +
                   " to " + std::to_string(largest) + ", not " + shown(words[at]);
        }
        into = *value;
        return "";
    }

    std::string direction(std::size_t at, int& into) const {
        std::optional<int> value = directionNamed(words[at]);
        if (!value) {
            return "no direction " + shown(words[at]) + " (up, right, down or left)";
        }
        into = *value;
        return "";
    }
};

std::string expected(const char* form) {
    return std::string("expected \"") + form + "\"";
}

using C = ScriptCommand;

// --- Commands ----------------------------------------------------------------------------------

std::string readPress(const ScriptLine& line, C& command) {
    std::optional<Command> key = commandNamed(line[1]);
    if (!key) {
        return "no key " + shown(line[1]) + " (" + commandNames() + ")";
    }
    command.kind = C::PRESS;
    command.key = *key;
    return "";
}

std::string readWalk(const ScriptLine& line, C& command) {
    command.kind = C::WALK;
    if (auto bad = line.direction(1, command.number); !bad.empty()) {
        return bad;
    }
    return line.number(2, 1, largestCount, "the number of steps", command.x);
}

constexpr const char* walkUntilForm = "walk-until battle DIR-DIR N";

std::string readWalkUntil(const ScriptLine& line, C& command) {
    if (line[1] != "battle") {
        return expected(walkUntilForm);
    }
    const std::size_t dash = line[2].find('-');
    std::optional<int> there = directionNamed(line[2].substr(0, dash));
    std::optional<int> back =
        dash == std::string::npos ? std::nullopt : directionNamed(line[2].substr(dash + 1));
    if (!there || !back) {
        return "the way to walk is two directions, such as left-right or up-down, not " +
               shown(line[2]);
    }
    command.kind = C::WALK_UNTIL;
    command.number = *there;
    command.back = *back;
    return line.number(3, 1, largestCount, "the number of steps", command.x);
}

std::string readWait(const ScriptLine& line, C& command) {
    command.kind = C::WAIT;
    return line.number(1, 0, largestCount, "the number of ticks", command.number);
}

std::string readShot(const ScriptLine& line, C& command) {
    if (!validShotName(line[1])) {
        return "a shot's name is letters, digits, \"-\", \"_\" and \".\" (not first), not " +
               shown(line[1]);
    }
    command.kind = C::SHOT;
    command.text = line[1];
    return "";
}

// --- Expectations ------------------------------------------------------------------------------

std::string expectMode(const ScriptLine& line, C& command) {
    std::optional<int> mode = modeNamed(line[2]);
    if (!mode) {
        return "no mode " + shown(line[2]) + " (title, map, text, battle or no-game)";
    }
    command.kind = C::EXPECT_MODE;
    command.number = *mode;
    return "";
}

std::string expectMap(const ScriptLine& line, C& command) {
    command.kind = C::EXPECT_MAP;
    if (nameGiven(line[2], command)) {
        return "";
    }
    return line.number(2, 0, 32767, "a map number", command.number);
}

std::string expectParty(const ScriptLine& line, C& command) {
    command.kind = C::EXPECT_PARTY;
    if (auto bad = line.number(2, -32768, 32767, "X", command.x); !bad.empty()) {
        return bad;
    }
    return line.number(3, -32768, 32767, "Y", command.y);
}

std::string expectFacing(const ScriptLine& line, C& command) {
    command.kind = C::EXPECT_FACING;
    return line.direction(2, command.number);
}

std::string expectTag(const ScriptLine& line, C& command) {
    command.kind = C::EXPECT_TAG;
    if (line[3] != "on" && line[3] != "off") {
        return "a tag is on or off, not " + shown(line[3]);
    }
    command.on = line[3] == "on";
    if (nameGiven(line[2], command)) {
        return "";
    }
    return line.number(2, 2, 32767, "a tag number", command.number);
}

constexpr const char* expectTextForm = "expect text \\\"...\\\"";

std::string expectText(const ScriptLine& line, C& command) {
    if (line[2].empty() || line[2][0] != '"') {
        return expected(expectTextForm);
    }
    command.kind = C::EXPECT_TEXT;
    command.text = line[2].substr(1);
    return "";
}

// Three forms, told apart by their words: "at X Y", "hidden" or "gone".
std::string expectNPC(const ScriptLine& line, C& command) {
    const bool state = line.size() == 4 && (line[3] == "hidden" || line[3] == "gone");
    if (!state && (line.size() != 6 || line[3] != "at")) {
        return "expected \"expect npc N at X Y\", \"expect npc N hidden\" or \"expect npc N "
               "gone\"";
    }
    command.kind = C::EXPECT_NPC;
    if (auto bad = line.number(2, 0, 299, "an NPC placement number", command.number);
        !bad.empty()) {
        return bad;
    }
    if (state) {
        command.npc = line[3] == "hidden" ? C::HIDDEN : C::GONE;
        return "";
    }
    if (auto bad = line.number(4, -32768, 32767, "X", command.x); !bad.empty()) {
        return bad;
    }
    return line.number(5, -32768, 32767, "Y", command.y);
}

// --- The tables --------------------------------------------------------------------------------

// A command, or an expectation after "expect", and how its line is read: a line of `count`
// words of the usage `form`, or of any count when 0 (its reader tells the forms apart).
struct ScriptKeyword {
    const char* word;
    std::size_t count;
    const char* form;
    std::string (*read)(const ScriptLine& line, C& command);
};

std::string readExpectation(const ScriptLine& line, C& command);

constexpr ScriptKeyword commandWords[] = {
    {"press", 2, "press KEY", readPress},
    {"walk", 3, "walk DIR N", readWalk},
    {"walk-until", 4, walkUntilForm, readWalkUntil},
    {"wait", 2, "wait TICKS", readWait},
    {"shot", 2, "shot NAME", readShot},
    {"expect", 0, "", readExpectation},
};

constexpr ScriptKeyword expectationWords[] = {
    {"mode", 3, "expect mode title|map|text|battle", expectMode},
    {"map", 3, "expect map N|NAME", expectMap},
    {"party", 4, "expect party X Y", expectParty},
    {"facing", 3, "expect facing DIR", expectFacing},
    {"tag", 4, "expect tag N|NAME on|off", expectTag},
    {"text", 3, expectTextForm, expectText},
    {"npc", 0, "", expectNPC},
};

// "a, b or c" of the table's words.
std::string wordsOf(std::span<const ScriptKeyword> table) {
    std::string text;
    for (std::size_t i = 0; i < table.size(); ++i) {
        text += i == 0 ? "" : i + 1 == table.size() ? " or " : ", ";
        text += table[i].word;
    }
    return text;
}

// Reads `line` by the entry of `table` for its word `at`; `noun` names what an unknown word is
// not ("command").
std::string readByTable(std::span<const ScriptKeyword> table, const ScriptLine& line,
                        std::size_t at, const char* noun, C& command) {
    const std::string word = at < line.size() ? line[at] : "";
    for (const ScriptKeyword& keyword : table) {
        if (word != keyword.word) {
            continue;
        }
        if (keyword.count != 0 && line.size() != keyword.count) {
            return expected(keyword.form);
        }
        return keyword.read(line, command);
    }
    return std::string("no ") + noun + " " + shown(word) + " (" + wordsOf(table) + ")";
}

std::string readExpectation(const ScriptLine& line, C& command) {
    return readByTable(expectationWords, line, 1, "expectation", command);
}

// Parses the words of one line into `command`; the reason when they are not a command.
std::string parseCommand(const std::vector<std::string>& words, ScriptCommand& command) {
    return readByTable(commandWords, ScriptLine{words}, 0, "command", command);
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

namespace {

// The maps or tags of a game by number, with their names.
using Held = std::vector<std::pair<int, std::string>>;

// "tags 2-5: 2 "Quest", 3 "Apple", ..." (the first 20 by name), or "no tags".
std::string listing(const std::string& plural, const Held& held) {
    if (held.empty()) {
        return "no " + plural;
    }
    constexpr std::size_t named = 20;
    std::string text = plural + " " + std::to_string(held.front().first) + "-" +
                       std::to_string(held.back().first) + ":";
    for (std::size_t i = 0; i < held.size() && i < named; ++i) {
        text += (i == 0 ? " " : ", ") + std::to_string(held[i].first) + " \"" +
                shown(held[i].second) + "\"";
    }
    return held.size() > named ? text + ", ..." : text;
}

// The number the command's map or tag has in `held`, or why it has none.
std::string resolve(ScriptCommand& command, const std::string& noun, const Held& held) {
    const std::string has = "; this game has " + listing(noun + "s", held);
    if (!command.named) {
        for (const auto& [number, name] : held) {
            if (number == command.number) {
                return "";
            }
        }
        return "no " + noun + " " + std::to_string(command.number) + has;
    }
    std::vector<int> matches;
    for (const auto& [number, name] : held) {
        if (name == command.name) {
            matches.push_back(number);
        }
    }
    if (matches.empty()) {
        return "no " + noun + " \"" + shown(command.name) + "\"" + has;
    }
    if (matches.size() > 1) {
        return noun + "s " + std::to_string(matches[0]) + " and " + std::to_string(matches[1]) +
               " are both named \"" + shown(command.name) + "\": use the number";
    }
    command.number = matches[0];
    return "";
}

} // namespace

bool resolveNames(std::vector<ScriptCommand>& commands, const RPG& rpg, ScriptError& error) {
    Held tags;
    // Tags 0 and 1 are the fixed conditions "never" and "always".
    for (std::size_t t = 2; t < rpg.tags.size(); ++t) {
        const auto& name = rpg.tags[t]->name;
        tags.emplace_back(static_cast<int>(t),
                          std::string(name.data(), strnlen(name.data(), name.size())));
    }
    Held maps;
    for (unsigned m = 0; m < rpg.maps.getSize(); ++m) {
        if (const Map* map = rpg.maps.at(m)) {
            maps.emplace_back(static_cast<int>(m),
                              std::string(map->name, strnlen(map->name, Map::nameSize)));
        }
    }
    for (ScriptCommand& command : commands) {
        std::string why;
        if (command.kind == ScriptCommand::EXPECT_TAG) {
            why = resolve(command, "tag", tags);
        } else if (command.kind == ScriptCommand::EXPECT_MAP) {
            why = resolve(command, "map", maps);
        }
        if (!why.empty()) {
            error = {command.line, why};
            return false;
        }
    }
    return true;
}
