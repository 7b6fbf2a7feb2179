#include "ui/archive_watch.hpp"

#include "data/game_file.hpp"
#include "data/rpg.hpp"
#include "ui/window.hpp"

#include <chrono>

ArchiveWatch::ArchiveWatch(Window& window, std::string path, std::unique_ptr<RPG> playing,
                           const FileStamp& loadedFrom)
    : window(window), path(std::move(path)), seen(loadedFrom), game(std::move(playing)) {}

ArchiveWatch::~ArchiveWatch() = default;

ArchiveWatch::Change ArchiveWatch::check() {
    Change change;
    if (startNoticeEnds >= 0 && window.getTime() - startNoticeEnds >= 0) {
        window.notice.clear();
        startNoticeEnds = -1;
        change.redraw = true;
    }
    const FileStamp now = stampOf(path);
    if (now == seen) {
        settling = {};
        return change;
    }
    // A file renamed into place is whole; one written in place may still be growing, so it is
    // read once it holds still from one look to the next.
    if (now.sameFile(seen) && !(now == settling)) {
        settling = now;
        return change;
    }
    settling = {};
    seen = now;
    Change reloaded = reload();
    reloaded.redraw = true;
    return reloaded;
}

ArchiveWatch::Change ArchiveWatch::reload() {
    Change change;
    const auto started = std::chrono::steady_clock::now();
    LoadedGame loaded = loadGame(path);
    if (!loaded.problem.empty()) {
        const bool playing = window.rpg && window.rpg->maps.getSize() > 0;
        window.notice = loaded.problem;
        if (playing) {
            window.notice += "\nThe last good archive plays on.";
        }
        startNoticeEnds = -1;
        change.message = loaded.problem + (playing ? "; the last good archive plays on" : "");
        return change;
    }
    const std::string back = window.reloadGame(loaded.rpg.get());
    // The window now holds the new game only: the old one can go.
    game = std::move(loaded.rpg);
    window.notice = back;
    startNoticeEnds = back.empty() ? -1 : window.getTime() + startNoticeMilliseconds;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    change.reloaded = true;
    change.message = "reloaded " + path + " in " + std::to_string(took.count()) + " ms";
    if (!back.empty()) {
        change.message += ": " + back;
    }
    return change;
}
