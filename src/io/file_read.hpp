#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reading whole files, the one way every program does it: only regular files (a device, a FIFO,
// a socket or a folder is refused, and opening one never waits), never more than a limit that
// is checked before anything is allocated, and never past the size the file had when it was
// opened (a file that keeps growing ends there).

// The largest files the programs read: an archive (the format counts in 32-bit sizes), a source
// text file of a game, a PNG picture named by the sources, a replay script.
inline constexpr std::uint64_t archiveFileLimit = std::uint64_t{2} << 30;
inline constexpr std::uint64_t sourceFileLimit = std::uint64_t{64} << 20;
inline constexpr std::uint64_t pictureFileLimit = std::uint64_t{16} << 20;
inline constexpr std::uint64_t scriptFileLimit = std::uint64_t{16} << 20;

struct FileReadOptions {
    std::uint64_t limit = archiveFileLimit;
    // False: a symbolic link as the last part of the path is refused instead of followed.
    bool followLink = true;
};

// The bytes of the file at `path`; false with the reason in `error` (the system's words, such
// as "No such file or directory", or "Not a regular file (a FIFO)", "File too large (more than
// 64 MiB)"). `out` is empty on failure.
bool readWholeFile(const std::string& path, const FileReadOptions& options,
                   std::vector<unsigned char>& out, std::string& error);
bool readWholeFile(const std::string& path, const FileReadOptions& options, std::string& out,
                   std::string& error);

// A size as the messages and manuals give limits: "2 GiB", "64 MiB", "512 KiB", "100 bytes".
std::string byteSizeText(std::uint64_t bytes);
