/*
 * Builds a replay script in memory and writes it out whole. start() tries the path with an empty
 * file, so a failure shows before play begins; key() turns the ticks counted since the last key
 * into a wait line followed by a press line. script() joins the heading, those lines and the
 * expectations read from the state, and save() replaces the file with the result. Neither changes
 * the recording, so it can be saved repeatedly while play goes on.
 */
#include "ui/script_recorder.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "io/file_write.hpp"
#include "ui/script_words.hpp"

#include <algorithm>

namespace {

std::string waitLine(int ticks) {
    return "wait " + std::to_string(ticks);
}

std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Quotes and backslashes get a backslash in front, so that a quote in the text does not
        // end the quoted word early.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The first line of the box on show, trimmed: enough to say which box it is.
std::string firstLine(const State& state) {
    const Textbox* box = state.rpg ? state.rpg->getTextbox(state.currentTextbox) : nullptr;
    // Box lines count from 1. Lines that are null or hold only spaces are passed over, and a box
    // without other lines gives an empty string.
    for (int n = 1; box && n <= TextboxFields::lineCount; ++n) {
        std::string line = box->getLine(n) ? box->getLine(n) : "";
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos) {
            return line.substr(first, line.find_last_not_of(' ') - first + 1);
        }
    }
    return "";
}

} // namespace

ScriptRecorder::ScriptRecorder(std::string scriptPath, std::string archivePath)
    : path(std::move(scriptPath)), archive(std::move(archivePath)) {}

namespace {

// The script replaces what was at its path by a rename, so a file or link planted there is never
// written through.
bool replaceWith(const std::string& path, const std::string& text, std::string& error) {
    return replaceFile(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), error);
}

} // namespace

bool ScriptRecorder::start(std::string* error) {
    std::string why;
    // Only empty text goes in here; the heading comes with the first save().
    if (!replaceWith(path, "", why)) {
        *error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

void ScriptRecorder::key(const std::string& name) {
    // Keys within the same tick get no wait between them: 12 ticks and then two keys give one wait
    // 12 and two press lines.
    if (ticksSinceKey > 0) {
        lines.push_back(waitLine(ticksSinceKey));
    }
    ticksSinceKey = 0;
    lines.push_back("press " + name);
}

std::string ScriptRecorder::script(const State& state) const {
    std::string text = "# A play session recorded by rpgplay on " + archive +
                       ".\n# rpgplay-replay ARCHIVE SCRIPT plays it again and checks where it "
                       "ended.\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    // The trailing wait goes into the text only, and the counter runs on: a save after 5 ticks
    // writes wait 5, and a key 3 ticks later still records wait 8.
    if (ticksSinceKey > 0) {
        text += waitLine(ticksSinceKey) + "\n";
    }
    int x = 0;
    int y = 0;
    partyTile(state, x, y);
    text += "expect mode " + nameOfMode(state.mode) + "\n";
    text += "expect map " + std::to_string(state.currentMap) + "\n";
    text += "expect party " + std::to_string(x) + " " + std::to_string(y) + "\n";
    text += "expect facing " + nameOfDirection(state.partyDirection) + "\n";
    // Outside the text mode no text is expected, even if the state still names a box.
    const std::string shown = state.mode == State::TEXTBOX ? firstLine(state) : "";
    // A line with bytes a script line cannot hold as they are is left unchecked.
    const bool plain = std::all_of(shown.begin(), shown.end(), [](char c) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
        // negative numbers.
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (!shown.empty() && plain) {
        text += "expect text " + quotedText(shown) + "\n";
    }
    return text;
}

bool ScriptRecorder::save(const State& state) const {
    std::string why;
    return replaceWith(path, script(state), why);
}
