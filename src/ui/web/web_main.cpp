#include "ui/web/web_manager.hpp"

#include <emscripten.h>

// The page's calls into the player.
extern "C" {

// Plays the archive the page has written at `path` in the player's file system; with
// `keepPlace` not 0, the game on show chosen again goes on from the same place.
EMSCRIPTEN_KEEPALIVE void rpgplay_open(const char* path, int keepPlace) {
    WebManager::instance().openArchive(path, keepPlace != 0);
}

// Shows why the page has no archive to hand over, in place of a game.
EMSCRIPTEN_KEEPALIVE void rpgplay_refuse(const char* problem) {
    WebManager::instance().refuseArchive(problem);
}

EMSCRIPTEN_KEEPALIVE void rpgplay_key(int key) {
    WebManager::instance().pressCharacter(static_cast<unsigned char>(key));
}

EMSCRIPTEN_KEEPALIVE void rpgplay_special(int key) {
    WebManager::instance().pressSpecial(key);
}
}

int main() {
    // The window starts without a game (a cleared picture) until the page hands over the
    // demo, an archive named in the address, or one the user picks.
    WebManager& manager = WebManager::instance();
    manager.createWindow("GUI Test", 640, 400, 0, 0, nullptr);
    manager.run();
    EM_ASM({ Module.playerReady(); });
    return 0;
}
