#include "ui/script_words.hpp"

#include "engine/state.hpp"
#include "ui/window.hpp"

#include <array>

namespace {

struct NamedKey {
    const char* name;
    ScriptKey key;
};

constexpr std::array<NamedKey, 12> keys = {{
    {"action", {false, '\r'}},
    {"up", {true, Window::KEY_UP}},
    {"down", {true, Window::KEY_DOWN}},
    {"left", {true, Window::KEY_LEFT}},
    {"right", {true, Window::KEY_RIGHT}},
    {"zoom-out", {false, '-'}},
    {"zoom-in", {false, '='}},
    {"zoom-out-little", {false, '['}},
    {"zoom-in-little", {false, ']'}},
    {"iso", {false, 'I'}},
    {"next-map", {false, 'N'}},
    {"previous-map", {false, 'P'}},
}};

constexpr std::array<std::pair<const char*, int>, 5> modes = {{
    {"title", State::TITLE},
    {"map", State::MAP},
    {"text", State::TEXTBOX},
    {"battle", State::BATTLE},
    {"no-game", State::NO_GAME},
}};

constexpr std::array<const char*, 4> directions = {"up", "right", "down", "left"};

} // namespace

std::optional<ScriptKey> keyNamed(const std::string& name) {
    for (const NamedKey& known : keys) {
        if (name == known.name) {
            return known.key;
        }
    }
    return std::nullopt;
}

std::string nameOfKey(unsigned char key) {
    // Every action key and either case of the letters act alike.
    if (key == '\n' || key == ' ') {
        key = '\r';
    } else if (key == 'i' || key == 'n' || key == 'p') {
        key = static_cast<unsigned char>(key - 'a' + 'A');
    }
    for (const NamedKey& known : keys) {
        if (!known.key.special && known.key.code == key) {
            return known.name;
        }
    }
    return "";
}

std::string nameOfSpecialKey(int key) {
    for (const NamedKey& known : keys) {
        if (known.key.special && known.key.code == key) {
            return known.name;
        }
    }
    return "";
}

const char* keyNames() {
    return "action, up, down, left, right, zoom-out, zoom-in, zoom-out-little, zoom-in-little, "
           "iso, next-map, previous-map";
}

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
    const Point2D at = state.trail.empty() ? state.partyPosition : state.trail.back();
    x = at.x / State::tilePixels;
    y = at.y / State::tilePixels;
}
