/*
 * Turns characters, special key codes, browser key values and script words into Commands, and
 * Commands back into words. One constant table serves the lookups in both directions, each a
 * linear search over a different field. Input that matches no entry gives Command::NONE, or
 * nullopt for a script word.
 */
#include "ui/input/command.hpp"

#include <array>

namespace {

// Every command with its script word and the keys that give it (0 or empty: none).
struct CommandKeys {
    Command command;
    const char* name;
    unsigned char character;
    int specialKey;
    std::string_view browserKey;
};

// Letters are stored in upper case and the action as '\r', the forms commandOfCharacter reduces
// its key to before searching; an entry in another form would not be found.
constexpr std::array<CommandKeys, 12> table = {{
    {Command::ACTION, "action", '\r', 0, "Enter"},
    {Command::UP, "up", 0, arrowKey::up, "ArrowUp"},
    {Command::DOWN, "down", 0, arrowKey::down, "ArrowDown"},
    {Command::LEFT, "left", 0, arrowKey::left, "ArrowLeft"},
    {Command::RIGHT, "right", 0, arrowKey::right, "ArrowRight"},
    {Command::ZOOM_OUT, "zoom-out", '-', 0, ""},
    {Command::ZOOM_IN, "zoom-in", '=', 0, ""},
    {Command::ZOOM_OUT_LITTLE, "zoom-out-little", '[', 0, ""},
    {Command::ZOOM_IN_LITTLE, "zoom-in-little", ']', 0, ""},
    {Command::SWITCH_VIEW, "iso", 'I', 0, ""},
    {Command::NEXT_MAP, "next-map", 'N', 0, ""},
    {Command::PREVIOUS_MAP, "previous-map", 'P', 0, ""},
}};

} // namespace

Command commandOfCharacter(unsigned char key) {
    // Every action key and either case of the letters act alike.
    if (key == '\n' || key == ' ') {
        key = '\r';
    } else if (key == 'i' || key == 'n' || key == 'p') {
        key = static_cast<unsigned char>(key - 'a' + 'A');
    }
    for (const CommandKeys& known : table) {
        if (known.character != 0 && known.character == key) {
            return known.command;
        }
    }
    return Command::NONE;
}

Command commandOfSpecialKey(int code) {
    for (const CommandKeys& known : table) {
        // Special codes need a field of their own because they overlap characters: 101 is the up
        // arrow here but 'e' as a character.
        if (known.specialKey != 0 && known.specialKey == code) {
            return known.command;
        }
    }
    return Command::NONE;
}

Command commandOfBrowserKey(std::string_view key, bool withCommandModifier) {
    // The empty key must be turned away before the search, or it would match the first entry whose
    // browserKey is empty and zoom out.
    if (withCommandModifier || key.empty()) {
        return Command::NONE;
    }
    for (const CommandKeys& known : table) {
        if (key == known.browserKey) {
            return known.command;
        }
    }
    // A one-character key value is the character typed; Enter has its own name above.
    if (key.size() == 1 && key[0] != '\r' && key[0] != '\n') {
        return commandOfCharacter(static_cast<unsigned char>(key[0]));
    }
    return Command::NONE;
}

std::optional<Command> commandNamed(const std::string& name) {
    for (const CommandKeys& known : table) {
        if (name == known.name) {
            return known.command;
        }
    }
    return std::nullopt;
}

std::string nameOf(Command command) {
    for (const CommandKeys& known : table) {
        if (known.command == command) {
            return known.name;
        }
    }
    // NONE has no table entry, so it ends here.
    return "";
}

const char* commandNames() {
    // Written out by hand, so a command added to the table must be added here too.
    return "action, up, down, left, right, zoom-out, zoom-in, zoom-out-little, zoom-in-little, "
           "iso, next-map, previous-map";
}
