#include "source_folder.hpp"

#include "io/file_read.hpp"

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

const std::string outsideProblem = "leaves the sources folder";

// Whether `path` is `folder` or lies below it; both normal and absolute.
bool within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) {
            break; // the empty last part of a folder written with a trailing '/'
        }
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

} // namespace

DiskFolder::DiskFolder(const fs::path& sourceRoot) {
    std::error_code error;
    fs::path absolute = fs::absolute(sourceRoot.empty() ? fs::path(".") : sourceRoot, error);
    namedRoot = absolute.lexically_normal();
    root = fs::weakly_canonical(absolute, error);
    if (error) {
        root = namedRoot;
    }
}

fs::path DiskFolder::inside(const fs::path& path) const {
    std::error_code error;
    // Named outside first (".." past the root, or an absolute path): refused before the disk is
    // asked anything, so the answer says nothing about what lies outside.
    fs::path named = fs::absolute(path, error).lexically_normal();
    if (error || !within(named, namedRoot)) {
        return {};
    }
    fs::path resolved = fs::weakly_canonical(named, error);
    if (error || !within(resolved, root)) {
        return {};
    }
    return resolved;
}

SourceRead DiskFolder::read(const fs::path& path, std::uint64_t limit) const {
    fs::path resolved = inside(path);
    if (resolved.empty()) {
        return {nullptr, outsideProblem};
    }
    std::error_code error;
    fs::file_status status = fs::status(resolved, error);
    if (!fs::exists(status)) {
        return {nullptr, "does not exist"};
    }
    if (fs::is_directory(status)) {
        return {nullptr, "is a folder, not a file"};
    }
    // Every link of the path is resolved: one that appears in its place now is not followed.
    std::string text;
    std::string why;
    if (!readWholeFile(resolved.string(), {limit, false}, text, why)) {
        return {nullptr, "cannot be read: " + why};
    }
    return {std::make_shared<const std::string>(std::move(text)), {}};
}

fs::path DiskFolder::identity(const fs::path& path) const {
    fs::path resolved = inside(path);
    return resolved.empty() ? path : resolved;
}

SourceRead MemoryFolder::read(const fs::path& path, std::uint64_t limit) const {
    fs::path normal = path.lexically_normal();
    if (normal.is_absolute() || normal.empty() || *normal.begin() == "..") {
        return {nullptr, outsideProblem};
    }
    auto file = files.find(normal.generic_string());
    if (file == files.end()) {
        return {nullptr, "does not exist"};
    }
    // The same words as for a file on disk, so that an export refuses what would not build.
    if (file->second.size() > limit) {
        return {nullptr, "cannot be read: File too large (more than " + byteSizeText(limit) + ")"};
    }
    // Owns nothing: the files outlive the build that reads them.
    return {std::shared_ptr<const std::string>(std::shared_ptr<void>(), &file->second), {}};
}

fs::path MemoryFolder::identity(const fs::path& path) const {
    return path.lexically_normal();
}
