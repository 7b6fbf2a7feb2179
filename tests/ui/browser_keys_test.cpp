/*
 * Feeds windowKeyOf a table of browser key names, with and without a command modifier, and checks
 * that arrows come back as SPECIAL codes, Enter and the game's single characters as CHARACTER
 * codes, and the rest as NONE with code 0.
 */
#include "ui/browser_keys.hpp"
#include "ui/window.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
    // The name has to match as a whole: "Enteri" gives NONE although it starts with Enter. Letters
    // keep their case, so "I" arrives as 'I' and "n" as 'n'.
    std::string key;
    bool command;
    WindowKey::Kind kind;
    int code;
};

TEST(BrowserKeys, TheGameKeysReachTheWindowAsOnTheDesktopAndNoOthers) {
    const KeyCase cases[] = {
        {"ArrowLeft", false, WindowKey::SPECIAL, Window::KEY_LEFT},
        {"ArrowUp", false, WindowKey::SPECIAL, Window::KEY_UP},
        {"ArrowRight", false, WindowKey::SPECIAL, Window::KEY_RIGHT},
        {"ArrowDown", false, WindowKey::SPECIAL, Window::KEY_DOWN},
        {"Enter", false, WindowKey::CHARACTER, '\r'},
        {" ", false, WindowKey::CHARACTER, ' '},
        {"-", false, WindowKey::CHARACTER, '-'},
        {"=", false, WindowKey::CHARACTER, '='},
        {"[", false, WindowKey::CHARACTER, '['},
        {"]", false, WindowKey::CHARACTER, ']'},
        {"I", false, WindowKey::CHARACTER, 'I'},
        {"n", false, WindowKey::CHARACTER, 'n'},
        {"p", false, WindowKey::CHARACTER, 'p'},
        // The browser keeps its own keys: with a command modifier, and those the game ignores.
        {"ArrowLeft", true, WindowKey::NONE, 0},
        {"n", true, WindowKey::NONE, 0},
        {"Tab", false, WindowKey::NONE, 0},
        {"F5", false, WindowKey::NONE, 0},
        {"x", false, WindowKey::NONE, 0},
        {"", false, WindowKey::NONE, 0},
        {"Enteri", false, WindowKey::NONE, 0},
    };
    for (const KeyCase& c : cases) {
        WindowKey key = windowKeyOf(c.key, c.command);
        EXPECT_EQ(key.kind, c.kind) << '"' << c.key << "\" command " << c.command;
        EXPECT_EQ(key.code, c.code) << '"' << c.key << "\" command " << c.command;
    }
}

} // namespace
