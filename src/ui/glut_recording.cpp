#include "ui/glut_recording.hpp"

#include "ui/glut_manager.hpp"
#include "ui/glut_window.hpp"
#include "ui/recording_window.hpp"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void askToStop(int) {
    stopAsked = 1;
}

// The player's window, recording. Ctrl+C or a termination request ends the process at the
// next tick, so that the script still gets its ending.
class RecordingGLUTWindow : public Recording<GLUTWindow> {
  public:
    using Recording<GLUTWindow>::Recording;
    void main() override {
        if (stopAsked) {
            // Leaving through exit() saves the script as the window goes.
            std::exit(0);
        }
        Recording<GLUTWindow>::main();
    }
};

} // namespace

bool openRecordingWindow(RPG* rpg, const std::string& archivePath, const std::string& scriptPath,
                         std::string* error) {
    ScriptRecorder recorder(scriptPath, archivePath);
    if (!recorder.start(error)) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    GLUTManager::openWindow(std::make_unique<RecordingGLUTWindow>(std::move(recorder), "GUI Test",
                                                                  640, 400, 0, 0, rpg));
    return true;
}
