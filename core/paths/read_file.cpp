#include "core/paths/read_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zar::core {
namespace {

namespace fs = std::filesystem;

class open_file {
public:
    // Non-blocking, so a pipe put in the file's place after the check cannot hang the open;
    // the check after it refuses anything but a regular file.
    explicit open_file(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~open_file()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

// What one read gave, retried when a signal interrupted it: bytes, 0 at the end, -1 on an error.
ssize_t read_some(int fd, std::uint8_t* into, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, into, size);
    while (got < 0 && errno == EINTR);
    return got;
}

// False when the file ends early or a read fails.
bool read_exactly(int fd, std::uint8_t* into, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = read_some(fd, into, size);
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

template <typename Bytes>
bool read_whole(const fs::path& path, Bytes& out)
{
    if (!fs::exists(path) || !fs::is_regular_file(path))
        return false;
    const open_file file(path);
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    Bytes buffer(static_cast<std::size_t>(status.st_size));
    // These bytes may go into a firmware flash: a file that shrank or grew since its size was
    // taken must not pass as read whole.
    std::uint8_t beyond = 0;
    if (!read_exactly(file.fd(), buffer.data(), buffer.size()) || read_some(file.fd(), &beyond, 1) != 0)
        return false;
    out = std::move(buffer);
    return true;
}

} // namespace

bool read_file(const fs::path& path, std::vector<std::uint8_t>& out)
{
    return read_whole(path, out);
}

bool read_file(const fs::path& path, file_bytes& out)
{
    return read_whole(path, out);
}

} // namespace zar::core
