#pragma once

#include "io/file_stamp.hpp"

#include <memory>
#include <string>

class RPG;
class Window;
struct LoadedGame;

// What switching a window to a freshly read archive did.
struct InPlaceReload {
    // The window plays the new game, from the same place.
    bool reloaded = false;
    // When it did, the line saying why the party went back to the start (or empty); it is the
    // window's notice now.
    std::string backToStart;
    // When it did not: why, for the console; the reason is the window's notice now.
    std::string message;
};

// Switches `window` to `loaded` keeping the place (see Window::reloadGame), `playing` then
// holding the new database; or, when the archive cannot be played, leaves the game on show
// with the reason as the notice.
InPlaceReload reloadInPlace(Window& window, LoadedGame loaded, std::unique_ptr<RPG>& playing);

// Follows the archive file a window plays: when the file is replaced (or written), reads the
// new one whole and switches the window to it between two ticks, keeping the author's place. An
// archive that cannot be opened or holds no map leaves the game on show running, with the reason
// as the window's notice until a good archive arrives. Nothing is watched unless one is made.
class ArchiveWatch {
  public:
    // What one look at the file did.
    struct Change {
        // The window has something new to show: another game, or a notice put up or taken down.
        bool redraw = false;
        // The window plays a new game now.
        bool reloaded = false;
        // One line for the console; empty when there is nothing to tell.
        std::string message;
    };

    // How long the line that says the party went back to the start stays over the picture, in
    // milliseconds of the window's clock.
    static constexpr int startNoticeMilliseconds = 4000;

    // `playing` is the game the window plays now (an empty database when the archive could not
    // be read), loaded from the file as `loadedFrom` stamped it just before reading.
    ArchiveWatch(Window& window, std::string path, std::unique_ptr<RPG> playing,
                 const FileStamp& loadedFrom);
    ~ArchiveWatch();

    // Looks at the file once (a stat); reads it when it changed.
    Change check();

  private:
    Change reload();

    Window& window;
    std::string path;
    // The file as last read or refused.
    FileStamp seen;
    // A file seen being written in place, read once two looks agree.
    FileStamp settling;
    // Kept until the window has let go of it.
    std::unique_ptr<RPG> game;
    // When the line about the party's return goes, on the window's clock; -1 without one.
    int startNoticeEnds = -1;
};
