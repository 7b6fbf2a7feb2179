/*
 * Puts a tree of files in the place of a folder, so that the new folder appears there complete.
 * placeExport writes the tree into a scratch folder beside the target, has the caller's `prove`
 * check it there, renames an existing target aside, renames the scratch folder in and only then
 * deletes the old one. If the last rename fails, it tries to move the old folder back. placeExport
 * does not call entriesNotExported, so a caller that wants to spare foreign files has to ask it
 * first.
 */
#include "export_folder.hpp"

#include "io/file_write.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that an export names in one of its folders, whether or not this export writes it:
// maps/, carried/ or backdrops/ (of --pictures png), a slug of lower-case letters, digits and
// hyphens, and the folder's ending.
bool isExportFile(const std::string& path) {
    static const std::pair<std::string_view, std::string_view> kinds[] = {
        {"maps/", ".txt"}, {"carried/", ".bin"}, {"backdrops/", ".png"}};
    for (const auto& [folder, suffix] : kinds) {
        // The slug needs at least one character, so "maps/.txt" is refused. A slash is no slug
        // character: "maps/town-2.txt" matches, "maps/a/b.txt" does not.
        if (path.size() <= folder.size() + suffix.size() || !path.starts_with(folder) ||
            !path.ends_with(suffix)) {
            continue;
        }
        const std::string_view slug = std::string_view(path).substr(
            folder.size(), path.size() - folder.size() - suffix.size());
        return std::all_of(slug.begin(), slug.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        });
    }
    return false;
}

bool isExportFolder(const std::string& path, const SourceTree& tree) {
    if (path == "maps" || path == "carried" || path == "backdrops") {
        return true;
    }
    // The slash in the key matters: a search for "a" alone could stop at "a-b.txt", which sorts
    // before "a/x.txt" and is not in the folder.
    auto next = tree.lower_bound(path + "/");
    return next != tree.end() && next->first.compare(0, path.size() + 1, path + "/") == 0;
}

// A name beside `target` that nothing holds yet: ".NAME.KIND-PID-N"; `take` makes it (a
// folder, a rename) and answers 0, EEXIST to try the next name, or another errno.
int takeFreeName(const fs::path& target, const std::string& kind,
                 const std::function<int(const fs::path&)>& take, fs::path& taken) {
    const std::string stem =
        "." + target.filename().string() + "." + kind + "-" + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 100; ++n) {
        fs::path candidate = target.parent_path() / (stem + std::to_string(n));
        // `take` itself finds out whether the name is free, so no look comes before it. For target
        // "out", kind "export" and process 4711 the first try is ".out.export-4711-0".
        int status = take(candidate);
        if (status != EEXIST) {
            taken = candidate;
            return status;
        }
    }
    return EEXIST;
}

} // namespace

std::string writeNewTree(const SourceTree& tree, const fs::path& folder) {
    for (const auto& [path, text] : tree) {
        fs::path file = folder / path;
        std::error_code code;
        fs::create_directories(file.parent_path(), code);
        std::string why;
        // The first failure ends the writing and leaves the files made so far; placeExport removes
        // them with the scratch folder.
        if (code || !writeNewFile(file.string(), text, why)) {
            return path + ": " + (code ? code.message() : why);
        }
    }
    return {};
}

std::vector<std::string> entriesNotExported(const fs::path& target, const SourceTree& tree) {
    std::vector<std::string> lost;
    std::error_code code;
    fs::recursive_directory_iterator it(target, code);
    if (code) {
        return {"(its entries cannot be listed: " + code.message() + ")"};
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(code)) {
        if (code) {
            lost.push_back("(its entries cannot be listed: " + code.message() + ")");
            break;
        }
        const std::string path = it->path().lexically_relative(target).generic_string();
        // Looks at the entry itself, not at what a link points to: a link is neither folder nor
        // regular file here, so it is listed even under a name the export uses.
        const fs::file_status status = it->symlink_status(code);
        if (fs::is_directory(status)) {
            if (!isExportFolder(path, tree)) {
                lost.push_back(path + "/");
                // A foreign folder is listed once, without its contents.
                it.disable_recursion_pending();
            }
        } else if (!fs::is_regular_file(status) || (!tree.count(path) && !isExportFile(path))) {
            lost.push_back(path);
        }
    }
    return lost;
}

FolderSteps systemFolderSteps() {
    FolderSteps steps;
    steps.rename = [](const fs::path& from, const fs::path& to) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return errno;
        }
        // A file system that cannot promise it: the same, with a look first.
        std::error_code code;
        // Plain rename would silently replace an empty folder, hence the look. symlink_status also
        // sees a link whose target is gone.
        if (fs::exists(fs::symlink_status(to, code))) {
            return EEXIST;
        }
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    };
    steps.removeAll = [](const fs::path& folder) {
        std::error_code code;
        fs::remove_all(folder, code);
        return code ? code.message() : std::string();
    };
    return steps;
}

PlacedExport placeExport(SourceTree tree, const fs::path& target,
                         const std::function<std::string(const fs::path&)>& prove,
                         const FolderSteps& steps) {
    PlacedExport placed;
    std::error_code code;
    const bool replacing = fs::exists(fs::symlink_status(target, code));
    fs::path scratch;
    int made = takeFreeName(
        target, "export",
        [](const fs::path& p) { return ::mkdir(p.c_str(), 0777) == 0 ? 0 : errno; }, scratch);
    if (made != 0) {
        placed.error = "cannot make a folder beside it: " + std::string(std::strerror(made));
        return placed;
    }
    // Serves the failures after the scratch folder was made. It deletes that folder only, never
    // the target or the one moved aside.
    auto giveUp = [&](const std::string& why) {
        steps.removeAll(scratch);
        placed.error = why;
        return placed;
    };
    if (std::string why = writeNewTree(tree, scratch); !why.empty()) {
        return giveUp(why);
    }
    tree = SourceTree(); // on the disk now: not held while it is proven there
    if (std::string why = prove(scratch); !why.empty()) {
        return giveUp(why);
    }
    fs::path aside;
    if (replacing) {
        // The old folder must leave its name first, since the rename of systemFolderSteps refuses
        // a name in use. Nothing of it is deleted yet.
        int moved = takeFreeName(
            target, "old", [&](const fs::path& p) { return steps.rename(target, p); }, aside);
        if (moved != 0) {
            return giveUp("cannot move it aside: " + std::string(std::strerror(moved)) +
                          "; it is as it was");
        }
    }
    if (int in = steps.rename(scratch, target); in != 0) {
        std::string why =
            "cannot put the new folder in its place: " + std::string(std::strerror(in));
        if (replacing) {
            // If this rename fails too, the old folder stays under its aside name, which the
            // message gives so that it can be found.
            int back = steps.rename(aside, target);
            why += back == 0 ? "; it is as it was"
                             : "; the old folder is whole in " + aside.string() +
                                   " (it cannot be moved back: " + std::strerror(back) + ")";
        }
        return giveUp(why);
    }
    if (replacing) {
        // The new folder is in place by now, so a failed removal gives a warning and the export
        // still counts as done.
        if (std::string why = steps.removeAll(aside); !why.empty()) {
            placed.warning = "the old folder could not be removed whole (" + why +
                             "); what is left of it is in " + aside.string();
        }
    }
    placed.ok = true;
    return placed;
}
