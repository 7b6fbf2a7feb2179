#pragma once

#include <string>
#include <vector>

class State;

// Writes a play session as a replay script: the keys the window acted on with the ticks that
// ran between them, then expectations for where the game ended (mode, map, the party's tile
// and facing, the text on show), so that the session can be played again and checked.
class ScriptRecorder {
  public:
    // `archive` is named in the script's heading.
    ScriptRecorder(std::string path, std::string archive);

    // Writes the heading; false, with why, when the file cannot be written.
    bool start(std::string* error);
    void tickRan() { ++ticksSinceKey; }
    // A key the window acts on, by its script name, after the ticks that ran before it.
    void key(const std::string& name);
    // Writes the whole script as it stands, ending with the ticks since the last key and the
    // expectations for `state`. False when the file cannot be written.
    bool save(const State& state) const;
    // The script as save() writes it.
    std::string script(const State& state) const;

  private:
    std::string path;
    std::string archive;
    std::vector<std::string> lines;
    int ticksSinceKey = 0;
};
