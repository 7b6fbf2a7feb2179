#pragma once

#include <string_view>

// A key as the window's handlers take it: a character for keyboard(), a special key code for
// specialKeys(), or nothing the game uses.
struct WindowKey {
    enum Kind { NONE, CHARACTER, SPECIAL };
    Kind kind = NONE;
    int code = 0;
};

// The window key of a browser key event, by the event's key value ("ArrowLeft", "Enter", " ",
// "i"...). Keys held with Ctrl, Alt or Meta stay the browser's (reload, tab switching...), as
// do keys the window would ignore, so only the game's own keys are taken from the page.
WindowKey windowKeyOf(std::string_view key, bool withCommandModifier);
