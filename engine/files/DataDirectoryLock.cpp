// SPDX-License-Identifier: MIT
#include "files/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ov {
namespace fs = std::filesystem;

DataDirectoryLock::~DataDirectoryLock() { release(); }

DataDirectoryLock::Result DataDirectoryLock::acquire(const std::string& dir, std::string& why) {
    release();
    const std::string path = (fs::path(dir) / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file that is there already can be locked through a read-only descriptor too.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // flock, not fcntl locks: two descriptors in one process exclude each other too, and the lock never
    // outlives the process that holds it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        why = "cannot lock " + path + ": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

void DataDirectoryLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor lets the lock go
    fd_ = -1;
}

std::vector<std::string> removeStaleTemporaries(const std::string& dir) {
    std::vector<std::string> removed;
    for (const fs::path& folder : {fs::path(dir), fs::path(dir) / "replays"}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            std::error_code typeEc;
            if (p.extension() != ".tmp" || !fs::is_regular_file(it->symlink_status(typeEc))) continue;
            if (::unlink(p.c_str()) == 0) removed.push_back(p.string());
        }
    }
    return removed;
}

}  // namespace ov
