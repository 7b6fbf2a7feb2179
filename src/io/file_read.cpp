/*
 * Reads a regular file into memory up to a size limit and explains a refusal in words. The file is
 * opened first and then examined through its descriptor, so that what is checked is also what is
 * read, even if the path is replaced in between. Failures return false with the buffer empty and
 * the error set.
 */
#include "io/file_read.hpp"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the file on every way out of readInto. Copying is ruled out because two owners would
// close the same descriptor twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

  private:
    int fd;
};

// Called once directories and regular files have been ruled out, so neither has a name here.
const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

// Reads into what `allocate(size)` gives; the shared body of both readers.
template <class Buffer>
bool readInto(const std::string& path, const FileReadOptions& options, Buffer& out,
              std::string& error) {
    out.clear();
    // Non-blocking, so that opening a FIFO returns at once and is refused below; no terminal
    // becomes the controlling one.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (!options.followLink) {
        flags |= O_NOFOLLOW;
    }
    Descriptor file(::open(path.c_str(), flags));
    if (file.get() < 0) {
        // ELOOP also reports too many links in a path, so it is read as a refused link only when
        // links are not followed.
        error = errno == ELOOP && !options.followLink ? "Is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = std::string("Not a regular file (") + kindOf(info.st_mode) + ")";
        return false;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Tested before the buffer grows, so the limit also bounds the memory taken. A file of exactly
    // the limit is accepted.
    if (size > options.limit) {
        error = "File too large (more than " + byteSizeText(options.limit) + ")";
        return false;
    }
    try {
        out.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        out = Buffer();
        error = std::strerror(ENOMEM);
        return false;
    }
    // Up to the size it had: what is appended meanwhile is not read, and a file cut short
    // meanwhile ends where it now ends.
    std::size_t got = 0;
    // One read may give less than asked: 10 bytes can arrive as 6 and then 4. A read interrupted
    // by a signal is tried again.
    while (got < out.size()) {
        ssize_t n = ::read(file.get(), out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            out = Buffer();
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the zero-filled rest when the file ended early.
    out.resize(got);
    return true;
}

} // namespace

bool readWholeFile(const std::string& path, const FileReadOptions& options,
                   std::vector<unsigned char>& out, std::string& error) {
    return readInto(path, options, out, error);
}

bool readWholeFile(const std::string& path, const FileReadOptions& options, std::string& out,
                   std::string& error) {
    return readInto(path, options, out, error);
}

std::string byteSizeText(std::uint64_t bytes) {
    const char* units[] = {"GiB", "MiB", "KiB"};
    const int shifts[] = {30, 20, 10};
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t unit = std::uint64_t{1} << shifts[i];
        // The largest unit that divides evenly is used, so nothing is rounded: 2048 gives "2 KiB"
        // but 1536 gives "1536 bytes". The first test keeps 0 from becoming "0 GiB".
        if (bytes >= unit && bytes % unit == 0) {
            return std::to_string(bytes / unit) + " " + units[i];
        }
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}
