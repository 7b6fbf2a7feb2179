#include "ui/play.hpp"

#include "data/rpg.hpp"
#include "ui/glut_manager.hpp"
#include "ui/window.hpp"

int playInWindow(RPG* rpg, const std::string& archivePath, const std::string& problem) {
    GLUTManager manager;
    manager.createWindow("GUI Test", 640, 400, 0, 0, rpg);
    if (Window* window = WindowManager::windowOf(WindowManager::currentWindow)) {
        window->notice = problem;
        if (problem.empty() && rpg && rpg->maps.getSize() == 0) {
            window->notice = archivePath + ": the archive holds no map.";
        }
    }
    manager.run();
    return 0;
}
