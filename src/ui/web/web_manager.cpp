#include "ui/web/web_manager.hpp"

#include "data/game_file.hpp"
#include "ui/input/command.hpp"
#include "ui/platform_window.hpp"
#include "ui/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

namespace {

// As on the desktop, the loop sleeps until the next tick is due instead of waking on every
// animation frame of the browser only to find that it is not.
void tick() {
    Window* window = WindowManager::windowOf(WindowManager::currentWindow);
    if (!window) {
        return;
    }
    window->main();
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT,
                                    std::max(1, window->millisecondsUntilTick()));
}

EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    Window* window = WindowManager::windowOf(WindowManager::currentWindow);
    bool command = event->ctrlKey || event->altKey || event->metaKey;
    Command wanted = commandOfBrowserKey(event->key, command);
    if (!window || wanted == Command::NONE) {
        return EM_FALSE;
    }
    window->perform(wanted);
    // Taken keys do nothing else: arrows and Space do not scroll the page.
    return EM_TRUE;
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

void WebManager::openArchive(const std::string& path) {
    play(loadGame(path));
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
}

void WebManager::pressCharacter(unsigned char key) {
    if (window) {
        window->perform(commandOfCharacter(key));
    }
}

void WebManager::pressSpecial(int key) {
    if (window) {
        window->perform(commandOfSpecialKey(key));
    }
}
