#include "ui/browser_keys.hpp"

#include "ui/window.hpp"

namespace {

// The characters the window acts on in some mode.
constexpr std::string_view gameCharacters = " -=[]IiNnPp";

} // namespace

WindowKey windowKeyOf(std::string_view key, bool withCommandModifier) {
    if (withCommandModifier) {
        return {};
    }
    if (key == "ArrowLeft") {
        return {WindowKey::SPECIAL, Window::KEY_LEFT};
    }
    if (key == "ArrowUp") {
        return {WindowKey::SPECIAL, Window::KEY_UP};
    }
    if (key == "ArrowRight") {
        return {WindowKey::SPECIAL, Window::KEY_RIGHT};
    }
    if (key == "ArrowDown") {
        return {WindowKey::SPECIAL, Window::KEY_DOWN};
    }
    // The desktop delivers Return as a carriage return.
    if (key == "Enter") {
        return {WindowKey::CHARACTER, '\r'};
    }
    if (key.size() == 1 && gameCharacters.find(key[0]) != std::string_view::npos) {
        return {WindowKey::CHARACTER, static_cast<unsigned char>(key[0])};
    }
    return {};
}
