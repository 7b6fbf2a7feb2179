/*
 * Plays parsed script commands on a window without a screen and reports the first one that does
 * not hold. runScript hands the commands in order to one Replay, whose run either acts (press,
 * wait, walk, shot) or compares the state with what the script expects. Time moves only through
 * Replay::tick, so waiting and walking advance the game while presses, shots and expectations
 * leave the clock where it is. State is read straight from the window by reference, so each
 * command sees what the ones before it left. The text helpers serve the trace and the failure
 * messages alike.
 */
#include "replay_run.hpp"

#include "data/rpg.hpp"
#include "io/printable.hpp"
#include "rgba_image.hpp"
#include "ui/offscreen_window.hpp"

#include <cstdio>
#include <filesystem>

namespace {

// Ticks a step may take to end: a glide is ten ticks at the party's speed, so this is far more
// than any step needs.
constexpr int stepTickLimit = 1000;

// Cuts spaces only, not tabs; null and all-space text both give "". For "  ab " the first kept
// position is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The text in double quotes as a script writes it: quotes and backslashes escaped as in a
// script, every other byte as every message shows it (a game's text may hold any byte; none of
// them reaches the terminal raw).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    std::size_t from = 0;
    // Runs one position past the end so that the stretch after the last quote or backslash is
    // written too. For a"b, i = 1 writes a and the escaped quote, and i = 3 writes b. When the
    // text ends in a quote, the last stretch starts at size(), which substr accepts as empty.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '"' || text[i] == '\\') {
            out += printable(std::string_view(text).substr(from, i - from));
            if (i < text.size()) {
                out += '\\';
                out += text[i];
            }
            from = i + 1;
        }
    }
    return out + "\"";
}

// Added by npcPlace and searched for by expectation, so both must use this one constant. As part
// of the text it also keeps a hidden NPC from matching "at X Y".
const std::string hiddenMark = " (not shown: its tags do not hold)";

std::string tileText(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Keeps references to the window, its state and the options, so all of them must outlive it.
class Replay {
  public:
    Replay(OffscreenWindow& w, const ReplayOptions& o) : window(w), state(w.state), options(o) {}

    // Counts before tracing: the first line is tick 1 and shows the state after that tick.
    void tick() {
        window.tick();
        ++ticks;
        if (options.trace) {
            *options.trace << "tick " << ticks << " " << describeState(window) << "\n";
        }
    }

    // False, with what happened, when the command's expectation fails.
    bool run(const ScriptCommand& c, std::string& failure, ReplayStatus& status) {
        using C = ScriptCommand;
        // `status` arrives as REPLAY_FAILED, and only a shot that cannot be written changes it.
        // For the walks, c.number is the direction and c.x the number of steps.
        switch (c.kind) {
        case C::PRESS:
            press(c.key);
            return true;
        case C::WAIT:
            for (int i = 0; i < c.number; ++i) {
                tick();
            }
            return true;
        case C::WALK:
            return walk(c.number, c.x, failure);
        case C::WALK_UNTIL:
            return walkUntilBattle(c.number, c.back, c.x, failure);
        case C::SHOT:
            if (!shot(c.text, failure)) {
                status = REPLAY_BROKEN;
                return false;
            }
            return true;
        default:
            return expectation(c, failure);
        }
    }

  private:
    void press(Command command) { window.perform(command); }

    bool inStep() const { return !state.standing() || state.moving; }

    // One step in `direction`, waited for until it has ended (or a box or a battle came up).
    // False, with what happened, when it could not be taken; `which` names it.
    bool step(int direction, const std::string& which, std::string& failure) {
        // Lets a step already under way, such as one begun by a press command, end first;
        // otherwise the moving flag tested after the press could belong to that older step.
        for (int i = 0; i < stepTickLimit && state.mode == State::MAP && inStep(); ++i) {
            tick();
        }
        if (state.mode != State::MAP) {
            failure = "expected " + which + ", got mode " + nameOfMode(state.mode);
            return false;
        }
        int x = 0;
        int y = 0;
        // The tile is taken before the press, so a blocked step is reported from where the party
        // stood.
        partyTile(state, x, y);
        // The direction becomes a key by way of its name, so each direction's name must also be
        // the name of a key.
        press(*commandNamed(nameOfDirection(direction)));
        // No tick runs between the press and this test: a step counts as taken only if the press
        // itself sets the flag.
        if (!state.moving) {
            failure = "expected " + which + ", got blocked at " + tileText(x, y);
            return false;
        }
        int i = 0;
        for (; i < stepTickLimit && state.mode == State::MAP && inStep(); ++i) {
            tick();
        }
        // Using up the limit is the only failure here. A box or battle that ends the loop early
        // still returns true, and the caller looks at the mode.
        if (i == stepTickLimit) {
            failure = "expected " + which + " to end, got still walking";
            return false;
        }
        return true;
    }

    bool walk(int direction, int steps, std::string& failure) {
        for (int n = 1; n <= steps; ++n) {
            const std::string which = "to walk " + nameOfDirection(direction) + " (step " +
                                      std::to_string(n) + " of " + std::to_string(steps) + ")";
            if (!step(direction, which, failure)) {
                return false;
            }
            // A box or a battle that a step brings up stops the walk at that step; after the
            // last step it is for the script to expect.
            if (n < steps && state.mode != State::MAP) {
                // With three steps asked for, a battle on step 2 fails here, while one on step 3
                // passes.
                failure =
                    "expected " + which + ", got mode " + nameOfMode(state.mode) + " on that step";
                return false;
            }
        }
        return true;
    }

    // Steps one way and back, alternately, until a battle starts.
    bool walkUntilBattle(int there, int back, int steps, std::string& failure) {
        const std::string way = nameOfDirection(there) + "-" + nameOfDirection(back);
        for (int n = 1; n <= steps; ++n) {
            const std::string which = "a battle walking " + way + " (step " + std::to_string(n) +
                                      " of " + std::to_string(steps) + ")";
            // Odd steps go there and even ones back: left-right walks left, right, left and so on,
            // which keeps the party near its start. A blocked step ends the whole command as a
            // failure.
            if (!step(n % 2 == 1 ? there : back, which, failure)) {
                return false;
            }
            // Tested after each step, so a battle on the very last one still counts.
            if (state.mode == State::BATTLE) {
                return true;
            }
            if (state.mode != State::MAP) {
                failure = "expected " + which + ", got mode " + nameOfMode(state.mode);
                return false;
            }
        }
        failure = "expected a battle within " + std::to_string(steps) + " steps walking " + way +
                  ", got none";
        return false;
    }

    bool shot(const std::string& name, std::string& failure) {
        // Without a directory a shot passes before any picture is asked for, so the window needs a
        // drawing context only when shots are kept.
        if (options.shotsDirectory.empty()) {
            return true;
        }
        RgbaImage image;
        // Must match the size the offscreen context is opened with, since the pixel bytes come
        // without dimensions of their own.
        image.width = 640;
        image.height = 400;
        image.rgba = window.picture();
        // Alpha is every fourth byte, at 3, 7, 11 and so on; setting it to 255 makes the PNG
        // opaque whatever alpha the drawing left.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 255;
        }
        // The error is dropped because a directory that could not be made surfaces when writePng
        // fails, and that message reaches the user.
        std::error_code ignored;
        std::filesystem::create_directories(options.shotsDirectory, ignored);
        return writePng((std::filesystem::path(options.shotsDirectory) / (name + ".png")).string(),
                        image, &failure);
    }

    // Most cases build `wanted` and `got` in the same wording and pass when the strings are equal,
    // so the two must change together. Expecting party 3 4 with the party at 3 5 reads "expected
    // party 3 4, got party 3 5".
    bool expectation(const ScriptCommand& c, std::string& failure) {
        using C = ScriptCommand;
        std::string wanted;
        std::string got;
        switch (c.kind) {
        case C::EXPECT_MODE:
            wanted = "mode " + nameOfMode(c.number);
            got = "mode " + nameOfMode(state.mode);
            break;
        case C::EXPECT_MAP:
            wanted = "map " + std::to_string(c.number);
            got = "map " + std::to_string(state.currentMap);
            break;
        case C::EXPECT_PARTY: {
            int x = 0;
            int y = 0;
            partyTile(state, x, y);
            wanted = "party " + tileText(c.x, c.y);
            got = "party " + tileText(x, y);
            break;
        }
        case C::EXPECT_FACING:
            wanted = "facing " + nameOfDirection(c.number);
            got = "facing " + nameOfDirection(state.partyDirection);
            break;
        case C::EXPECT_TAG:
            wanted = "tag " + std::to_string(c.number) + (c.on ? " on" : " off");
            got = "tag " + std::to_string(c.number) + (state.checkTag(c.number) ? " on" : " off");
            break;
        case C::EXPECT_TEXT: {
            wanted = "text " + quoted(c.text);
            if (state.mode != State::TEXTBOX) {
                got = "no text box (mode " + nameOfMode(state.mode) + ")";
            } else {
                const std::string shown = textboxText(window);
                // Part of the box's text is enough, and case matters. Text that runs over a line
                // end needs one space there, as textboxText joins the lines.
                if (shown.find(c.text) != std::string::npos) {
                    return true;
                }
                got = "text " + quoted(shown);
            }
            break;
        }
        case C::EXPECT_NPC: {
            const std::string name = "npc " + std::to_string(c.number);
            got = npcPlace(c.number);
            if (c.npc == C::SHOWN_AT) {
                wanted = name + " at " + tileText(c.x, c.y);
            } else if (c.npc == C::GONE) {
                // Must stay word for word what npcPlace returns for an NPC that is not present.
                wanted = "no " + name + " on map " + std::to_string(state.currentMap);
            } else {
                // This wording is for the message only; `got` has no such form, so the mark
                // decides whether the NPC is hidden.
                wanted = name + " hidden";
                if (got.find(hiddenMark) != std::string::npos) {
                    return true;
                }
            }
            break;
        }
        default:
            return true;
        }
        if (wanted == got) {
            return true;
        }
        failure = "expected " + wanted + ", got " + got;
        return false;
    }

    std::string npcPlace(int placement) {
        const std::string name = "npc " + std::to_string(placement);
        const Map* map =
            window.rpg ? window.rpg->getMap(static_cast<unsigned>(state.currentMap)) : nullptr;
        const NPCPresence presence = map ? state.npcPresence(*map, placement) : NPCPresence();
        // The placement is read only past this test; without a game or a map the presence is a
        // default one.
        if (!presence.present()) {
            return "no " + name + " on map " + std::to_string(state.currentMap);
        }
        const NPCLocation* location = presence.placement;
        const std::string place = name + " at " + tileText(location->x, location->y);
        if (!presence.drawn) {
            return place + hiddenMark;
        }
        return place;
    }

    OffscreenWindow& window;
    State& state;
    const ReplayOptions& options;
    int ticks = 0;
};

} // namespace

// Blank lines are skipped so that they add no second space: "Hello ", "" and " there" give "Hello
// there". Without a game or a box the result is "".
std::string textboxText(const OffscreenWindow& window) {
    const Textbox* box = window.rpg ? window.rpg->getTextbox(window.state.currentTextbox) : nullptr;
    std::string text;
    for (int n = 1; box && n <= TextboxFields::lineCount; ++n) {
        std::string line = trimmed(box->getLine(n));
        if (!line.empty()) {
            text += (text.empty() ? "" : " ") + line;
        }
    }
    return text;
}

// Gives the party's place twice, as the tile that scripts expect and as the raw position, which
// shows progress within a step.
std::string describeState(const OffscreenWindow& window) {
    const State& state = window.state;
    int x = 0;
    int y = 0;
    partyTile(state, x, y);
    std::string line =
        "mode " + nameOfMode(state.mode) + " map " + std::to_string(state.currentMap) + " party " +
        tileText(x, y) + " at " + std::to_string(state.partyPosition.x) + "," +
        std::to_string(state.partyPosition.y) + " facing " + nameOfDirection(state.partyDirection);
    if (state.mode == State::TEXTBOX) {
        line += " text " + std::to_string(state.currentTextbox) + " " + quoted(textboxText(window));
        // The choice appears only for a box that offers one; the box is checked for null first.
        if (window.rpg && window.rpg->getTextbox(state.currentTextbox) &&
            window.rpg->getTextbox(state.currentTextbox)->isChoiceboxEnabled()) {
            line += " choice " + std::to_string(state.getMenuItem());
        }
    }
    return line;
}

ReplayStatus runScript(OffscreenWindow& window, const std::vector<ScriptCommand>& commands,
                       const ReplayOptions& options, int& failedLine, std::string& failure) {
    // One Replay serves the whole script, so tick numbers run on across commands.
    Replay replay(window, options);
    for (const ScriptCommand& command : commands) {
        // Set afresh for each command: a failure counts as an unmet expectation unless run says
        // otherwise. `failedLine` is written only on failure, and an empty script passes.
        ReplayStatus status = REPLAY_FAILED;
        if (!replay.run(command, failure, status)) {
            failedLine = command.line;
            return status;
        }
    }
    return REPLAY_PASSED;
}
