#pragma once

#include <span>
#include <string>
#include <string_view>

// Writing files so that nothing already on disk is written through: every file is created new
// (O_CREAT | O_EXCL, never following a symbolic link), and an output replaces its old self only
// by a rename once it is whole.

// Creates `path`, which must not exist yet (not even as a dangling symbolic link), and writes
// `bytes` into it; on failure nothing is left under that name. The reason goes to `error` in
// the system's words.
bool writeNewFile(const std::string& path, std::span<const unsigned char> bytes,
                  std::string& error);
bool writeNewFile(const std::string& path, std::string_view text, std::string& error);

// Writes `bytes` to a new file beside `path` ("PATH.partPID-N") and renames it over `path`: a
// reader sees the old file or the new one, never half of one, and a file or link planted under
// the temporary name is left alone (another name is taken). On failure `path` is as it was.
bool replaceFile(const std::string& path, std::span<const unsigned char> bytes, std::string& error);
