// SPDX-License-Identifier: MIT
#pragma once
// One program at a time writes a data directory: the lock on its "lock" file, and the clearing of the temporary files that cut-short writes left there.

#include <string>
#include <vector>

namespace ov {

/// The hold on a data directory's lock file; the lock goes when this object goes (or the process ends, a kill included).
class DataDirectoryLock {
public:
    /// What taking the lock found: it is ours now, another process holds it, or it cannot be taken at all.
    enum class Result { Held, Busy, Failed };

    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    /// Takes the lock on `dir` (the file `dir`/lock, made when missing) without waiting; on Failed `why` says why.
    Result acquire(const std::string& dir, std::string& why);
    /// Lets the lock go (nothing when it is not held).
    void release();
    /// True while the lock is held.
    bool held() const { return fd_ >= 0; }

    /// Name of the lock file inside the data directory.
    static constexpr const char* kFileName = "lock";

private:
    int fd_ = -1;
};

/// Removes the temporary files ("*.tmp") that writes cut short left in `dir` and in its "replays" folder; only
/// regular files go. Call with the lock held, so no other program is writing them. Returns the paths removed.
std::vector<std::string> removeStaleTemporaries(const std::string& dir);

}  // namespace ov
