#pragma once

#include "ui/input/command.hpp"
#include "ui/script_words.hpp"

#include <istream>
#include <string>
#include <vector>

class RPG;

// One line of a replay script that does something.
struct ScriptCommand {
    enum Kind {
        PRESS,         // press KEY
        WALK,          // walk DIR N
        WALK_UNTIL,    // walk-until battle DIR-DIR N
        WAIT,          // wait TICKS
        SHOT,          // shot NAME
        EXPECT_MODE,   // expect mode title|map|text|battle|no-game
        EXPECT_MAP,    // expect map N|NAME
        EXPECT_PARTY,  // expect party X Y
        EXPECT_FACING, // expect facing DIR
        EXPECT_TAG,    // expect tag N|NAME on|off
        EXPECT_TEXT,   // expect text "..."
        EXPECT_NPC,    // expect npc N at X Y, expect npc N hidden, expect npc N gone
    };
    // What "expect npc" expects of the placement.
    enum NPCState { SHOWN_AT, HIDDEN, GONE };
    Kind kind = WAIT;
    int line = 0;
    Command key = Command::NONE;
    // The direction, tick count, step count, map, tag, NPC or mode number, by kind.
    int number = 0;
    int x = 0;
    int y = 0;
    int back = 0; // the direction a walk-until goes back in
    bool on = false;
    NPCState npc = SHOWN_AT;
    // The shot's name or the expected text.
    std::string text;
    // The map or tag as the script names it, when not by number: its number comes from the
    // game (resolveNames).
    std::string name;
    bool named = false;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a whole script: one command a line, "#" starts a comment, blank lines are skipped.
// False, with the first bad line, when a line is not a command.
bool readScript(std::istream& in, std::vector<ScriptCommand>& commands, ScriptError& error);

// Checks the maps and tags the script names against the game and turns names into numbers. A
// map or tag the game does not have is a bad line: false, with the first one and what the game
// has ("no tag 7; this game has tags 2-5: 2 \"Quest\", ...").
bool resolveNames(std::vector<ScriptCommand>& commands, const RPG& rpg, ScriptError& error);
