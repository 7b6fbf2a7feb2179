#include "ui/glut_watched_play.hpp"

#include "data/rpg.hpp"
#include "io/printable.hpp"
#include "ui/archive_watch.hpp"
#include "ui/glut_manager.hpp"
#include "ui/window.hpp"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>

namespace {

// How often the archive is looked at: a stat, cheap enough to do this often, and often enough
// that a rebuilt archive shows well within a tenth of a second.
constexpr unsigned checkInterval = 25;

ArchiveWatch* watch = nullptr;
int watchedWindow = -1;

void checkArchive(int) {
    if (Window* window = WindowManager::windowOf(watchedWindow); window && watch) {
        ArchiveWatch::Change change = watch->check();
        if (change.redraw) {
            // The new picture is drawn at once rather than at the next tick; that tick draws
            // it again, as a changed scene.
            const auto started = std::chrono::steady_clock::now();
            glutSetWindow(watchedWindow);
            window->draw();
            glFinish();
            if (change.reloaded) {
                const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started);
                change.message += ", drawn in " + std::to_string(took.count()) + " ms";
            }
        }
        if (!change.message.empty()) {
            std::fprintf(stderr, "rpgplay: %s\n", printable(change.message).c_str());
        }
    }
    glutTimerFunc(checkInterval, checkArchive, 0);
}

} // namespace

int playWatched(std::unique_ptr<RPG> rpg, const std::string& archivePath,
                const std::string& problem, const FileStamp& loadedFrom) {
    GLUTManager manager;
    manager.createWindow("GUI Test", 640, 400, 0, 0, rpg.get());
    watchedWindow = WindowManager::currentWindow;
    Window* window = WindowManager::windowOf(watchedWindow);
    if (!window) {
        return 0;
    }
    window->notice = problem;
    // Owned until the process ends, as the window is.
    watch = new ArchiveWatch(*window, archivePath, std::move(rpg), loadedFrom);
    glutTimerFunc(checkInterval, checkArchive, 0);
    manager.run();
    return 0;
}
