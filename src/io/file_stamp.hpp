#pragma once

#include <cstdint>
#include <string>

// What a path names at one moment, enough to tell that the file was written, replaced by
// another (a new file renamed over it), removed or turned into something else. Two stamps of
// the same unchanged file compare equal.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds, status change

    bool operator==(const FileStamp&) const = default;
    // Still the same file of the same kind (the same inode), whatever was written into it.
    bool sameFile(const FileStamp& other) const {
        return exists && other.exists && device == other.device && inode == other.inode &&
               (mode & 0170000) == (other.mode & 0170000);
    }
};

// The stamp of `path`, a symbolic link followed; `exists` false when nothing is there.
FileStamp stampOf(const std::string& path);
