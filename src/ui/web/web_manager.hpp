#pragma once

#include "ui/window_manager.hpp"

#include "data/game_file.hpp"

#include <memory>
#include <string>

class PlatformWindow;

// The window manager in a web page: one window on the page's canvas, its tick on the browser's
// timers (none while the window waits for a key), the canvas's key events, and archives handed
// over by the page.
class WebManager : public WindowManager {
  public:
    void createWindow(const char* title, int width, int height, int x, int y, RPG* rpg) override;
    // Starts the browser's frame loop and returns; the page keeps running the game.
    void run() override;

    // Plays the archive at `path` in the window from its title screen, with the notice it
    // calls for; the database of the game before is released. Tells the page the game's name
    // and, when there is nothing to play, what is wrong with the file.
    // With `keepPlace`, the archive of the game on show chosen again (by the same name: rebuilt,
    // say) goes on from the same place instead, as the desktop player's --watch does; one that
    // cannot be played then leaves that game running with the reason as the notice.
    void openArchive(const std::string& path, bool keepPlace = false);
    // Plays nothing, saying why: the page could not get the archive's bytes (a file too large,
    // an address of another site, an error from the server). As on the desktop, the window then
    // runs an empty game with the notice.
    void refuseArchive(const std::string& problem);
    // A key from the page's touch controls or a gamepad, as if typed on the canvas.
    void pressCharacter(unsigned char key);
    void pressSpecial(int key);

    static WebManager& instance();

    // Takes down the line that says the party went back to the start, once its time is over.
    void endStartNotice();

  private:
    void play(LoadedGame loaded);

    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<RPG> game;
    // The name of the archive on show, and when the line about a return to the start goes (on
    // the window's clock; -1 for none).
    std::string playingPath;
    int startNoticeEnds = -1;
};
