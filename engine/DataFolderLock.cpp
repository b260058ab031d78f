#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& file, std::string* why) {
    auto say = [&](std::string text) {
        if (why) *why = std::move(text);
    };
    if (fd_ >= 0) return Result::Held;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a read-only folder a lock file left there still serves: a lock needs no write access.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        say("cannot open " + file.string() + ": " + ErrnoText(errno));
        return Result::Unavailable;
    }
    // flock, not fcntl locks: it belongs to this open file, so nothing else in the process that opens
    // and closes the same file can drop it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char pid[32] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            std::string_view text(pid, n > 0 ? static_cast<size_t>(n) : 0);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
                text.remove_suffix(1);
            say(!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos
                    ? "process " + std::string(text)
                    : std::string());
            ::close(fd);
            return Result::InUse;
        }
        say("cannot lock " + file.string() + ": " + ErrnoText(error));
        ::close(fd);
        return Result::Unavailable;
    }
    // The holder's process id, for the message of a second copy; a failed write changes nothing. The line is
    // padded to one width, so it covers any earlier id without emptying the file first: truncating a file
    // frees its block, which costs a launch more than all of its other writes.
    char pid[16];
    int n = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
    for (; n > 0 && n < 12; ++n)
        pid[n] = ' ';
    struct stat st {};
    if (n > 0 && ::fstat(fd, &st) == 0 && (st.st_size <= n || ::ftruncate(fd, n) == 0)) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid, static_cast<size_t>(n), 0);
    }
    fd_ = fd;
    return Result::Held;
}

} // namespace engine
