#pragma once

#include "ui/script_words.hpp"

#include <istream>
#include <string>
#include <vector>

// One line of a replay script that does something.
struct ScriptCommand {
    enum Kind {
        PRESS,         // press KEY
        WALK,          // walk DIR N
        WAIT,          // wait TICKS
        SHOT,          // shot NAME
        EXPECT_MODE,   // expect mode title|map|text|battle|no-game
        EXPECT_MAP,    // expect map N
        EXPECT_PARTY,  // expect party X Y
        EXPECT_FACING, // expect facing DIR
        EXPECT_TAG,    // expect tag N on|off
        EXPECT_TEXT,   // expect text "..."
        EXPECT_NPC,    // expect npc N at X Y
    };
    Kind kind = WAIT;
    int line = 0;
    ScriptKey key;
    // The direction, tick count, step count, map, tag, NPC or mode number, by kind.
    int number = 0;
    int x = 0;
    int y = 0;
    bool on = false;
    // The shot's name or the expected text.
    std::string text;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a whole script: one command a line, "#" starts a comment, blank lines are skipped.
// False, with the first bad line, when a line is not a command.
bool readScript(std::istream& in, std::vector<ScriptCommand>& commands, ScriptError& error);
