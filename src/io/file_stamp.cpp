/*
 * Takes one stat of a path and packs identity, kind, size and times into a stamp; if stat fails,
 * the stamp keeps its defaults.
 */
#include "io/file_stamp.hpp"

#include <sys/stat.h>

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    FileStamp stamp;
    if (::stat(path.c_str(), &info) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.mode = static_cast<std::uint32_t>(info.st_mode);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // 2 s and 5 ns become 2000000005.
    stamp.modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed =
        static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}
