#pragma once

#include "ui/script_recorder.hpp"
#include "ui/script_words.hpp"
#include "ui/window.hpp"

#include <string>
#include <utility>

// A window of any kind that also records its session as a replay script: every tick it runs
// and every command it is given reach the recorder, and the script is saved after every key and
// when the window goes (at the end of the process).
template <class Base> class Recording : public Base {
  public:
    template <class... Arguments>
    explicit Recording(ScriptRecorder scriptRecorder, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), recorder(std::move(scriptRecorder)) {}
    ~Recording() override { recorder.save(this->state); }

    void main() override {
        const int before = this->lastTick;
        Base::main();
        if (this->lastTick != before) {
            recorder.tickRan();
        }
    }
    void perform(Command command) override {
        // Keys the window ignores everywhere are left out of the script.
        if (command != Command::NONE) {
            recorder.key(nameOf(command));
        }
        Base::perform(command);
        recorder.save(this->state);
    }

    ScriptRecorder recorder;
};
