#include "ui/web/web_manager.hpp"

#include "data/game_file.hpp"
#include "ui/archive_watch.hpp"
#include "ui/input/command.hpp"
#include "ui/platform_window.hpp"
#include "ui/web/archive_problem.hpp"
#include "ui/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

bool sleeping = false;

// The tick, when the browser's loop wakes. The loop sleeps until the next tick is due, and
// until something happens while the window waits for a key (the still title): a tab that shows
// a still picture costs nothing.
void tick() {
    Window* window = WindowManager::windowOf(WindowManager::currentWindow);
    if (!window) {
        return;
    }
    // The browser times the next wake-up from the start of this one, in whole milliseconds:
    // the wait is counted from the clock at the start, so that drawing a frame does not make
    // the next wake-up early, and one millisecond more keeps the dropped fractions from waking
    // the loop just before the tick is due, only to wait again.
    const int clockAtWake = window->getTime();
    WebManager::instance().endStartNotice();
    window->main();
    if (window->waitsForInput()) {
        sleeping = true;
        emscripten_pause_main_loop();
        return;
    }
    const int wait = std::max(0, window->lastTick + Window::tickInterval - clockAtWake) + 1;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, wait);
}

// Something happened that the sleeping window must answer: a key, another game.
void wake() {
    if (sleeping) {
        sleeping = false;
        emscripten_resume_main_loop();
    }
}

EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    Window* window = WindowManager::windowOf(WindowManager::currentWindow);
    bool command = event->ctrlKey || event->altKey || event->metaKey;
    Command wanted = commandOfBrowserKey(event->key, command);
    if (!window || wanted == Command::NONE) {
        return EM_FALSE;
    }
    window->perform(wanted);
    wake();
    // Taken keys do nothing else: arrows and Space do not scroll the page.
    return EM_TRUE;
}

// A text field of a record, without the padding around it.
std::string fieldText(const char* field, std::size_t capacity) {
    std::string text(field, strnlen(field, capacity));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The game's name for the page's title: its browse text, else its archive-name record, else
// the file's name.
std::string gameTitle(const RPG& rpg, const std::string& path) {
    std::string name;
    if (rpg.browse) {
        name = fieldText(rpg.browse->firstText.data(), rpg.browse->firstText.size());
    }
    if (name.empty() && rpg.archinym) {
        name = fieldText(rpg.archinym->firstLine.data(), rpg.archinym->firstLine.size());
    }
    return name.empty() ? path.substr(path.find_last_of('/') + 1) : name;
}

// What is wrong with an archive that gives nothing to play, from a second read of the file: the
// cost falls only on files that fail.
std::string problemDetail(const std::string& path) {
    try {
        ArchiveFile file = openArchive(path);
        if (!file.opened()) {
            return {};
        }
        std::string detail = archiveProblemDetail(file.lump);
        if (!detail.empty()) {
            std::fprintf(stderr, "rpgplay: %s: %s\n", path.c_str(), detail.c_str());
        }
        return detail;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

WebManager& WebManager::instance() {
    static WebManager manager;
    return manager;
}

void WebManager::createWindow(const char* title, int width, int height, int x, int y, RPG* rpg) {
    window = std::make_unique<PlatformWindow>(std::make_unique<WebPlatform>(), title, width, height,
                                              x, y, rpg);
    int id = window->getID();
    currentWindow = id;
    if (id >= 0) {
        viewports.assign(static_cast<std::size_t>(id) + 1, nullptr);
        viewports[static_cast<unsigned>(id)] = window.get();
    }
}

void WebManager::run() {
    emscripten_set_keydown_callback("#canvas", nullptr, EM_TRUE, keyDown);
    emscripten_set_main_loop(tick, 0, EM_FALSE);
}

void WebManager::endStartNotice() {
    if (window && startNoticeEnds >= 0 && window->getTime() - startNoticeEnds >= 0) {
        window->notice.clear();
        startNoticeEnds = -1;
    }
}

void WebManager::openArchive(const std::string& path, bool keepPlace) {
    LoadedGame loaded = loadGame(path);
    std::string detail = loaded.problem.empty() ? std::string() : problemDetail(path);
    std::string title = gameTitle(*loaded.rpg, path);
    const bool sameGame = game && game->maps.getSize() > 0 && path == playingPath;
    if (keepPlace && sameGame && window) {
        InPlaceReload outcome = reloadInPlace(*window, std::move(loaded), game);
        if (!outcome.reloaded) {
            std::fprintf(stderr, "rpgplay: %s\n", outcome.message.c_str());
        } else if (!outcome.backToStart.empty()) {
            std::fprintf(stderr, "rpgplay: %s\n", outcome.backToStart.c_str());
        }
        startNoticeEnds = outcome.backToStart.empty()
                              ? -1
                              : window->getTime() + ArchiveWatch::startNoticeMilliseconds;
        wake();
        EM_ASM({ Module.gameOpened(UTF8ToString($0), UTF8ToString($1)); }, title.c_str(),
               detail.c_str());
        return;
    }
    startNoticeEnds = -1;
    playingPath = path;
    play(std::move(loaded));
    EM_ASM({ Module.gameOpened(UTF8ToString($0), UTF8ToString($1)); }, title.c_str(),
           detail.c_str());
}

void WebManager::refuseArchive(const std::string& problem) {
    play({std::make_unique<RPG>(), problem});
}

void WebManager::play(LoadedGame loaded) {
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "rpgplay: %s\n", loaded.problem.c_str());
    }
    if (!window) {
        return;
    }
    // The window lets go of the old database before it is released.
    window->replaceGame(loaded.rpg.get(), loaded.problem);
    game = std::move(loaded.rpg);
    wake();
}

void WebManager::pressCharacter(unsigned char key) {
    if (window) {
        window->perform(commandOfCharacter(key));
        wake();
    }
}

void WebManager::pressSpecial(int key) {
    if (window) {
        window->perform(commandOfSpecialKey(key));
        wake();
    }
}
