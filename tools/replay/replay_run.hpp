#pragma once

#include "replay_script.hpp"

#include <ostream>
#include <string>
#include <vector>

class OffscreenWindow;

// Exit statuses of a replay.
enum ReplayStatus {
    REPLAY_PASSED = 0, // every expectation held
    REPLAY_FAILED = 1, // an expectation did not hold
    REPLAY_BROKEN = 2, // the command line, the archive or the script is wrong, or a shot failed
};

struct ReplayOptions {
    // One line per tick with the state a script can expect; null for none.
    std::ostream* trace = nullptr;
    // Where shots are written as NAME.png; empty: shots are skipped.
    std::string shotsDirectory;
};

// Plays the commands on the window, one tick per 56 ms of its virtual clock, exactly as the
// player's window would run them. Stops at the first expectation that fails, with
// "expected ..., got ..." in `failure`.
ReplayStatus runScript(OffscreenWindow& window, const std::vector<ScriptCommand>& commands,
                       const ReplayOptions& options, int& failedLine, std::string& failure);

// The state a script can expect, as one trace line (without the tick number).
std::string describeState(const OffscreenWindow& window);
// The text of the box on show: its lines with spaces trimmed, joined by one space.
std::string textboxText(const OffscreenWindow& window);
