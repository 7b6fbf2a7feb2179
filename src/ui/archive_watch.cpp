/*
 * Keeps a window in step with its archive file. Each check() first takes down an expired notice,
 * then compares the file's stamp with the last one handled; a changed file goes through reload()
 * to reloadInPlace(), which either swaps the game or keeps the old one under a notice.
 */
#include "ui/archive_watch.hpp"

#include "data/game_file.hpp"
#include "data/rpg.hpp"
#include "ui/window.hpp"

#include <chrono>

ArchiveWatch::ArchiveWatch(Window& window, std::string path, std::unique_ptr<RPG> playing,
                           const FileStamp& loadedFrom)
    : window(window), path(std::move(path)), seen(loadedFrom), game(std::move(playing)) {}

// Defined here, where RPG is a complete type, because the unique_ptr member has to delete one.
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
        // With stamp A handled and the same file now at B, the first look only stores B; a second
        // look that still finds B reads it, while a C restarts the wait.
        settling = now;
        return change;
    }
    settling = {};
    // Recorded before reading, so a refused archive is not read again until its stamp changes.
    seen = now;
    Change reloaded = reload();
    reloaded.redraw = true;
    return reloaded;
}

InPlaceReload reloadInPlace(Window& window, LoadedGame loaded, std::unique_ptr<RPG>& playing) {
    InPlaceReload outcome;
    if (!loaded.problem.empty()) {
        // Without a database or maps there is nothing to play on, so the notice then gives only
        // the reason.
        const bool hadGame = window.rpg && window.rpg->maps.getSize() > 0;
        window.notice = loaded.problem;
        if (hadGame) {
            window.notice += "\nThe last good archive plays on.";
        }
        outcome.message = loaded.problem + (hadGame ? "; the last good archive plays on" : "");
        return outcome;
    }
    outcome.backToStart = window.reloadGame(loaded.rpg.get());
    // The window now holds the new game only: the old one can go.
    playing = std::move(loaded.rpg);
    // An empty line here also clears the notice of an earlier failure.
    window.notice = outcome.backToStart;
    outcome.reloaded = true;
    return outcome;
}

ArchiveWatch::Change ArchiveWatch::reload() {
    Change change;
    const auto started = std::chrono::steady_clock::now();
    InPlaceReload outcome = reloadInPlace(window, loadGame(path), game);
    change.reloaded = outcome.reloaded;
    // A refused archive starts no countdown, so its reason stays up; a restart line put up at 1000
    // goes at 5000.
    startNoticeEnds = outcome.backToStart.empty() ? -1 : window.getTime() + startNoticeMilliseconds;
    if (!outcome.reloaded) {
        change.message = outcome.message;
        return change;
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    change.message = "reloaded " + path + " in " + std::to_string(took.count()) + " ms";
    if (!outcome.backToStart.empty()) {
        change.message += ": " + outcome.backToStart;
    }
    return change;
}
