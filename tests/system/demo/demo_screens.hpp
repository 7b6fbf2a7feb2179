#pragma once

#include "player_session.hpp"

#include <functional>
#include <string>

// What the demo's walk looks for on the screen, and how it waits for it.

// A master-palette colour (components 0..63) as the window shows it.
Rgb paletteColour(int red, int green, int blue);

// The share of the pixels of `before` that `after` shows moved by (dx, dy), over the part of
// the window both cover: near 1 once the view has scrolled by exactly that much.
double shiftedMatch(const Screenshot& before, const Screenshot& after, int dx, int dy);

// Takes screenshots until `shows` holds or `timeoutMs` has passed; saves the last one as NAME
// and returns it (the caller checks it again, so a timeout fails there with its own message).
Screenshot waitForScreen(PlayerSession& session, const std::string& name,
                         const std::function<bool(const Screenshot&)>& shows,
                         int timeoutMs = 10000);
