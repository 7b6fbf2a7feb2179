/*
 * Translates modes and directions between the State's numbers and the words of replay scripts, and
 * works out the party's tile. Both ways of each translation read the same table, so a word written
 * is read back as the same number. A number outside its table still gets a printable word, such as
 * direction-7, which the reverse lookup answers with no value.
 */
#include "ui/script_words.hpp"

#include "engine/state.hpp"

#include <array>

namespace {

constexpr std::array<std::pair<const char*, int>, 5> modes = {{
    {"title", State::TITLE},
    {"map", State::MAP},
    {"text", State::TEXTBOX},
    {"battle", State::BATTLE},
    {"no-game", State::NO_GAME},
}};

// The position in the array is the direction's number, so the order must stay.
constexpr std::array<const char*, 4> directions = {"up", "right", "down", "left"};

} // namespace

std::optional<int> modeNamed(const std::string& name) {
    for (const auto& [known, mode] : modes) {
        if (name == known) {
            return mode;
        }
    }
    return std::nullopt;
}

std::string nameOfMode(int mode) {
    for (const auto& [known, value] : modes) {
        if (mode == value) {
            return known;
        }
    }
    return "mode-" + std::to_string(mode);
}

std::optional<int> directionNamed(const std::string& name) {
    for (int d = 0; d < static_cast<int>(directions.size()); ++d) {
        if (name == directions[static_cast<std::size_t>(d)]) {
            return d;
        }
    }
    return std::nullopt;
}

std::string nameOfDirection(int direction) {
    if (direction >= 0 && direction < static_cast<int>(directions.size())) {
        return directions[static_cast<std::size_t>(direction)];
    }
    return "direction-" + std::to_string(direction);
}

void partyTile(const State& state, int& x, int& y) {
    // With a trail, its last point counts instead of the current position, which may lie between
    // two tiles.
    const Point2D at = state.trail.empty() ? state.partyPosition : state.trail.back();
    x = at.x / State::tilePixels;
    y = at.y / State::tilePixels;
}
