/*
 * Opens a plain or a recording game window, sets the notice it shows, then hands control to the
 * manager's loop.
 */
#include "ui/play.hpp"

#include "data/rpg.hpp"
#include "ui/glut_manager.hpp"
#include "ui/glut_recording.hpp"
#include "ui/window.hpp"

#include <cstdio>

int playInWindow(RPG* rpg, const std::string& archivePath, const std::string& problem,
                 const std::string& recordPath) {
    GLUTManager manager;
    std::string error;
    if (recordPath.empty()) {
        manager.createWindow("GUI Test", 640, 400, 0, 0, rpg);
    } else if (!openRecordingWindow(rpg, archivePath, recordPath, &error)) {
        std::fprintf(stderr, "rpgplay: %s\n", error.c_str());
        return 2;
    }
    if (Window* window = WindowManager::windowOf(WindowManager::currentWindow)) {
        window->notice = problem;
        // A problem already reported is kept: the map count is looked at for an empty `problem`
        // and a non-null database, otherwise.
        if (problem.empty() && rpg && rpg->maps.getSize() == 0) {
            window->notice = archivePath + ": the archive holds no map.";
        }
    }
    manager.run();
    return 0;
}
