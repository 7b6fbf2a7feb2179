// Every input source's events become the same commands: the window's characters and arrows, the
// browser's key values, and the words of replay scripts.

#include "ui/input/command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Commands, KeysOfEverySourceGiveTheSameCommands) {
    struct Case {
        // A 0 here or in special means that the row has no such key, and the loop skips that
        // check.
        unsigned char character;
        int special;
        std::string browser;
        Command command;
        std::string word;
    } cases[] = {
        {'\r', 0, "Enter", Command::ACTION, "action"},
        {'\n', 0, " ", Command::ACTION, "action"},
        {' ', arrowKey::up, "ArrowUp", Command::UP, "up"},
        {0, arrowKey::down, "ArrowDown", Command::DOWN, "down"},
        {0, arrowKey::left, "ArrowLeft", Command::LEFT, "left"},
        {0, arrowKey::right, "ArrowRight", Command::RIGHT, "right"},
        {'-', 0, "-", Command::ZOOM_OUT, "zoom-out"},
        {'=', 0, "=", Command::ZOOM_IN, "zoom-in"},
        {'[', 0, "[", Command::ZOOM_OUT_LITTLE, "zoom-out-little"},
        {']', 0, "]", Command::ZOOM_IN_LITTLE, "zoom-in-little"},
        {'i', 0, "I", Command::SWITCH_VIEW, "iso"},
        {'N', 0, "n", Command::NEXT_MAP, "next-map"},
        {'p', 0, "P", Command::PREVIOUS_MAP, "previous-map"},
    };
    for (const Case& c : cases) {
        // The space gives ACTION, not the UP of the row it stands in, so it is left out here and
        // checked after the loop.
        if (c.character != 0 && c.character != ' ') {
            EXPECT_EQ(commandOfCharacter(c.character), c.command) << c.word;
        }
        if (c.special != 0) {
            EXPECT_EQ(commandOfSpecialKey(c.special), c.command) << c.word;
        }
        EXPECT_EQ(commandOfBrowserKey(c.browser, false), c.command) << c.word;
        // The word is checked in both directions, so a command written down by its name reads back
        // as the same command.
        EXPECT_EQ(commandNamed(c.word), c.command) << c.word;
        EXPECT_EQ(nameOf(c.command), c.word);
    }
    EXPECT_EQ(commandOfCharacter(' '), Command::ACTION);
}

TEST(Commands, KeysTheGameIgnoresGiveNone) {
    // 'I' + 1 is 'J', the neighbour of an accepted letter, and 0xE9 lies beyond ASCII, where a
    // signed char would be negative.
    for (int key : {int('x'), 'I' + 1, int('\t'), 0, 0xE9}) {
        EXPECT_EQ(commandOfCharacter(static_cast<unsigned char>(key)), Command::NONE) << key;
    }
    EXPECT_EQ(commandOfSpecialKey(1), Command::NONE) << "F1";
    // Keys with Ctrl, Alt or Meta stay the browser's, as do keys the game ignores.
    for (std::string key : {"Tab", "F5", "x", "", "Enteri", "\r"}) {
        EXPECT_EQ(commandOfBrowserKey(key, false), Command::NONE) << key;
    }
    EXPECT_EQ(commandOfBrowserKey("ArrowLeft", true), Command::NONE);
    EXPECT_EQ(commandOfBrowserKey("n", true), Command::NONE);
    // An unknown word gives nullopt rather than NONE, so a mistyped script word can be told from a
    // key that is ignored.
    EXPECT_EQ(commandNamed("jump"), std::nullopt);
    EXPECT_EQ(nameOf(Command::NONE), "");
}

} // namespace
