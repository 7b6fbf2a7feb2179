/*
 * Tells a caller when something under a source folder has changed, by inotify where it can and
 * otherwise by comparing file stamps. The constructor calls restart(), which sets the starting
 * point: a watch on each folder, or a full scan kept in `seen`. wait() then blocks until a change,
 * a wake-up on the caller's descriptor or the end of the time. The sign of `notify` selects the
 * way of working throughout, and running out of watches switches to scanning for good. Editor
 * files and the build's own output are filtered out in both ways, so that writing the archive does
 * not count as a change.
 */
#include "source_watch.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// IN_ONLYDIR is not an event but a condition on adding the watch: it fails if the path is no
// longer a folder.
constexpr std::uint32_t watchedEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;

// Swap, backup and lock files of editors, and hidden folders such as a version control's.
bool editorsFile(const std::string& name) {
    return name.empty() || name[0] == '.' || name.back() == '~' ||
           (name.size() > 1 && name.front() == '#' && name.back() == '#');
}

// Works on the text of the path, so "/a/./b/../c" becomes "/a/c" without links being resolved.
// ignored() compares folders for equality, which needs root and output brought to the same form.
fs::path absoluteOf(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

} // namespace

// Returns the rest of a sentence about the folder, or an empty string when it can be used.
std::string sourcesFolderProblem(const fs::path& root) {
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0) {
        return errno == ENOENT ? "does not exist"
                               : std::string("cannot be read: ") + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return "is not a folder";
    }
    // stat succeeds on a folder whose contents may not be listed, so it is opened as well to find
    // that out.
    DIR* folder = ::opendir(root.c_str());
    if (!folder) {
        return std::string("cannot be read: ") + std::strerror(errno);
    }
    ::closedir(folder);
    return {};
}

SourceWatcher::SourceWatcher(fs::path rootFolder, const fs::path& ignoredOutput, bool polling)
    : root(absoluteOf(rootFolder)) {
    const fs::path output = absoluteOf(ignoredOutput);
    outputFolder = output.parent_path();
    outputName = output.filename().string();
    if (!polling) {
        // On failure this gives -1, which restart() takes as the sign to scan instead. IN_NONBLOCK
        // is needed by readEvents(), which reads until nothing is left.
        notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    restart();
}

SourceWatcher::~SourceWatcher() {
    stopNotifying();
}

void SourceWatcher::stopNotifying() {
    if (notify >= 0) {
        ::close(notify);
        notify = -1;
    }
    // Closing the descriptor ends its watches in the kernel, so the numbers kept here no longer
    // mean anything.
    watches.clear();
}

bool SourceWatcher::ignored(const fs::path& folder, const std::string& name) const {
    if (editorsFile(name)) {
        // With an output named "game.out", "game.out" and "game.out.part12-1" are ignored in the
        // output folder, but "game.out.txt" is not, nor is a "game.out" in another folder.
        return true;
    }
    // The archive and its drafts ("NAME.partPID-N") when it is written inside the sources.
    return folder == outputFolder &&
           (name == outputName || name.rfind(outputName + ".part", 0) == 0);
}

void SourceWatcher::restart() {
    if (notify >= 0) {
        // Watches of a folder that went away are gone with it; new ones are made for all.
        for (const auto& [wd, folder] : watches) {
            ::inotify_rm_watch(notify, wd);
        }
        // Removing a watch queues an IN_IGNORED event for it. With the map cleared, readEvents()
        // finds no folder for these and passes over them instead of reporting a change.
        watches.clear();
        watchTree(root);
    }
    // Tested again rather than joined by an else, because watchTree() may just have closed
    // `notify`.
    if (notify < 0) {
        seen = scan();
    }
}

// An inotify watch covers one folder and not those below it, so each gets its own. Linked folders
// are not entered, and an editor's or hidden folder is left out with all it contains.
void SourceWatcher::watchTree(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> folders = {folder};
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (!it->is_directory(error) || it->is_symlink(error)) {
            continue;
        }
        if (editorsFile(it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        folders.push_back(it->path());
    }
    for (const fs::path& each : folders) {
        int wd = ::inotify_add_watch(notify, each.c_str(), watchedEvents);
        if (wd >= 0) {
            // Adding a folder that is already watched returns its existing number, so a repeated
            // walk updates the entry instead of doubling it.
            watches[wd] = each;
        } else if (errno == ENOSPC || errno == ENOMEM) {
            // Out of watches: looking at the files still works.
            stopNotifying();
            seen = scan();
            return;
        }
    }
}

bool SourceWatcher::readEvents() {
    bool changed = false;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t got = ::read(notify, buffer, sizeof buffer);
        // An empty queue makes the read fail at once, which ends the loop. A burst of saves is
        // thus drained together and reported as one change.
        if (got <= 0) {
            break;
        }
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            auto folder = watches.find(event->wd);
            // Events were lost, so a change is assumed. This event carries no folder, so it must
            // be handled before the lookup result is tested.
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            if (folder == watches.end()) {
                continue;
            }
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                // A folder removed or moved away: its parent tells of it too, but the root has
                // no parent here.
                changed = true;
                if (event->mask & IN_IGNORED) {
                    watches.erase(folder);
                }
                continue;
            }
            // An event about the watched folder itself has no name; the empty string then counts
            // as ignored.
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            if (ignored(folder->second, name)) {
                continue;
            }
            if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO))) {
                // Files may land in a new folder before its watch exists. They are still covered,
                // because the folder's arrival counts as a change.
                watchTree(folder->second / name);
                if (notify < 0) {
                    // The descriptor and the map are gone by now, so the rest of the buffer can no
                    // longer be matched to folders.
                    return true;
                }
            }
            changed = true;
        }
    }
    return changed;
}

std::map<std::string, FileStamp> SourceWatcher::scan() const {
    std::map<std::string, FileStamp> found;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (ignored(path.parent_path(), path.filename().string())) {
            if (it->is_directory(error)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        FileStamp stamp = stampOf(path.string());
        if (S_ISDIR(stamp.mode)) {
            // A folder changes when anything is added to it, the archive too: only its being
            // there counts (its files are looked at one by one).
            stamp = FileStamp{true, 0, 0, S_IFDIR, 0, 0, 0};
        }
        found[path.string()] = stamp;
    }
    return found;
}

SourceWatcher::Wait SourceWatcher::wait(int milliseconds, int wakeFd) {
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so ignored events and interrupted polls do not lengthen the
    // wait. With 0 milliseconds it returns QUIET without looking.
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            return Wait::QUIET;
        }
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {notify, POLLIN, 0}};
        // Without inotify nothing wakes the poll when a file changes, so the sleep is cut to
        // pollInterval at most and a scan follows each one.
        const int timeout = notify >= 0 ? static_cast<int>(left)
                                        : static_cast<int>(std::min<long long>(left, pollInterval));
        int ready = ::poll(fds, notify >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) {
            return Wait::QUIET;
        }
        // Checked first, so a wake-up wins over a change; the change stays in the queue or differs
        // from `seen`, and a later call finds it.
        if (wakeFd >= 0 && (fds[0].revents & POLLIN)) {
            return Wait::WOKEN;
        }
        if (notify >= 0) {
            if ((fds[1].revents & POLLIN) && readEvents()) {
                return Wait::CHANGED;
            }
            continue;
        }
        std::map<std::string, FileStamp> now = scan();
        if (now != seen) {
            // The new scan becomes the one to compare with, so the same change is not reported
            // twice.
            seen = std::move(now);
            return Wait::CHANGED;
        }
    }
}
