#include "io/file_write.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new file, or -1 with errno set; a symbolic link under the name counts as taken.
int createNew(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Writes everything and closes `fd`; on failure the file at `path` is removed.
bool fillAndClose(int fd, const std::string& path, std::span<const unsigned char> bytes,
                  std::string& error) {
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A full disk may show only when the file is closed.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(path.c_str());
    }
    return ok;
}

} // namespace

bool writeNewFile(const std::string& path, std::span<const unsigned char> bytes,
                  std::string& error) {
    int fd = createNew(path);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    return fillAndClose(fd, path, bytes, error);
}

bool writeNewFile(const std::string& path, std::string_view text, std::string& error) {
    return writeNewFile(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), error);
}

bool replaceFile(const std::string& path, std::span<const unsigned char> bytes,
                 std::string& error) {
    const std::string stem = path + ".part" + std::to_string(::getpid()) + "-";
    // A name someone else holds (or planted) is passed over; a hundred of them is no accident.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = stem + std::to_string(attempt);
        int fd = createNew(temporary);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (!fillAndClose(fd, temporary, bytes, error)) {
            return false;
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            error = std::strerror(errno);
            ::unlink(temporary.c_str());
            return false;
        }
        return true;
    }
    error = "no free name for a temporary file beside it";
    return false;
}
