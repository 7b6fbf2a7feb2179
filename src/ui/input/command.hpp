#pragma once

// What a player asks the game to do, whatever it came from: the window's keys, the web page's
// keys, touch controls and gamepads, a replay script, or the session a recording replays. Every
// input source turns its own events into a Command at its edge; the window acts on Commands
// alone (Window::perform).

#include <optional>
#include <string>
#include <string_view>

enum class Command {
    NONE, // nothing the game acts on
    ACTION,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    ZOOM_OUT,
    ZOOM_IN,
    ZOOM_OUT_LITTLE,
    ZOOM_IN_LITTLE,
    SWITCH_VIEW,
    NEXT_MAP,
    PREVIOUS_MAP,
};

// The windowing library's codes of the arrow keys (GLUT's; the page sends the same).
namespace arrowKey {
inline constexpr int left = 100;
inline constexpr int up = 101;
inline constexpr int right = 102;
inline constexpr int down = 103;
} // namespace arrowKey

// A typed character: Return, line feed and Space are the action, "-", "=", "[", "]" the zooms,
// "I", "N", "P" (either case) the view and the maps.
Command commandOfCharacter(unsigned char key);
// A special key by its code: the arrows.
Command commandOfSpecialKey(int code);
// A browser key event by its key value ("ArrowLeft", "Enter", " ", "i"...). Keys held with
// Ctrl, Alt or Meta stay the browser's (reload, tab switching...), as do keys the game would
// ignore, so only the game's own keys are taken from the page.
Command commandOfBrowserKey(std::string_view key, bool withCommandModifier);

// The words of replay scripts: "action", "up", "down", "left", "right", "zoom-out",
// "zoom-in", "zoom-out-little", "zoom-in-little", "iso", "next-map", "previous-map".
std::optional<Command> commandNamed(const std::string& name);
// The script word of a command; empty for NONE.
std::string nameOf(Command command);
// Every command's word, for messages.
const char* commandNames();
