#pragma once

// The words of replay scripts that name the window's keys, its modes and the four directions,
// said once for the scripts the player records and the scripts the replay reads.

#include <optional>
#include <string>

class NPC;
class State;

// A key as the window receives it: a character, or a special key (the arrows).
struct ScriptKey {
    bool special = false;
    int code = 0;
};

// "action", "up", "down", "left", "right", "zoom-out" (-), "zoom-in" (=), "zoom-out-little"
// ([), "zoom-in-little" (]), "iso" (I), "next-map" (N), "previous-map" (P).
std::optional<ScriptKey> keyNamed(const std::string& name);
// The name of a key the window acts on; empty for a key it ignores everywhere.
std::string nameOfKey(unsigned char key);
std::string nameOfSpecialKey(int key);
// Every key name, for messages.
const char* keyNames();

// "title", "map", "text", "battle" and "no-game" for the State modes.
std::optional<int> modeNamed(const std::string& name);
std::string nameOfMode(int mode);

// "up", "right", "down", "left" for directions 0 to 3.
std::optional<int> directionNamed(const std::string& name);
std::string nameOfDirection(int direction);

// The tile the party stands on, or walks to while a step is under way.
void partyTile(const State& state, int& x, int& y);
