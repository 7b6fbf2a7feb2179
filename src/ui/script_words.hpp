#pragma once

// The words of replay scripts that name the window's modes and the four directions, said once
// for the scripts the player records and the scripts the replay reads (the commands' words are
// in ui/input/command.hpp).

#include <optional>
#include <string>

class NPC;
class State;

// "title", "map", "text", "battle" and "no-game" for the State modes.
std::optional<int> modeNamed(const std::string& name);
std::string nameOfMode(int mode);

// "up", "right", "down", "left" for directions 0 to 3.
std::optional<int> directionNamed(const std::string& name);
std::string nameOfDirection(int direction);

// The tile the party stands on, or walks to while a step is under way.
void partyTile(const State& state, int& x, int& y);
