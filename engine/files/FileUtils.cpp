// SPDX-License-Identifier: MIT
#include "files/FileUtils.h"

#include "core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ov {
namespace fs = std::filesystem;

namespace {
// Finds, reads and writes the game's files through one shared object. Reads by name go through
// fullPathFor(), which tries the search paths, then the resource root, and remembers what it finds
// in cache_; readExisting() and the writing methods take their path as given. Whatever may change
// where a name leads, such as new search paths, a write, a rename or a removal, empties that
// cache. Both string writers ask writeAllowed() first, and each successful change to a file is
// passed to changed(). writablePath() chooses and creates the data directory when first asked.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
    // An empty path stays empty; a slash added to it would turn a relative name into one under the
    // file system's root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts: with "data" the choice falls through to HOME.
    if (xdg && *xdg && xdg[0] == '/') return std::string(xdg) + "/orbveil";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/orbveil";
    return "./orbveil-data";
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write() may take fewer bytes than asked. If it takes 4096 of 10000, the loop goes on
        // with the remaining 5904; an interrupted call is simply tried again.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
    // A name already found may now belong to a file in the new path, above all when it was added
    // in front.
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    cache_.clear();
}

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = dir.empty() ? std::string() : withSlash(dir);
    cache_.clear();
}

// The first match wins, so the order of searchPaths_ decides which of two files with the same name
// is used. A name found nowhere comes back unchanged, so callers must still check that the file
// exists.
std::string FileUtils::fullPathFor(const std::string& name) {
    if (name.empty()) return name;
    if (name[0] == '/') return name;
    auto hit = cache_.find(name);
    if (hit != cache_.end()) return hit->second;
    for (const std::string& sp : searchPaths_) {
        // An absolute search path stands alone, any other is taken under the resource root. With
        // root "/game/" and path "levels", the name "a.txt" is tried as "/game/levels/a.txt".
        std::string base = sp.empty() ? resourceRoot_ : (sp[0] == '/' ? withSlash(sp) : resourceRoot_ + withSlash(sp));
        std::string candidate = base + name;
        if (isRegularFile(candidate)) {
            cache_.emplace(name, candidate);
            return candidate;
        }
    }
    std::string plain = resourceRoot_ + name;
    if (isRegularFile(plain)) {
        cache_.emplace(name, plain);
        return plain;
    }
    // Unknown names are not cached: the file may be written later.
    return name;
}

bool FileUtils::isFileExist(const std::string& name) { return isRegularFile(fullPathFor(name)); }

// A failed read and an empty file both give an empty string; use readFile() where the difference
// matters.
std::string FileUtils::readString(const std::string& name) {
    std::string out;
    readFile(name, out);
    return out;
}

bool FileUtils::readFile(const std::string& name, std::string& out) {
    out.clear();
    std::string path = fullPathFor(name);
    if (!isRegularFile(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    // A read that breaks off halfway must not pass on the part it got.
    if (!ok) out.clear();
    return ok;
}

FileUtils::ReadStatus FileUtils::readExisting(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    why.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as missing. Other errors, such as a folder that may not be entered,
        // are Unreadable, so a caller does not take an existing file for an absent one.
        if (errno == ENOENT) return ReadStatus::Missing;
        why = std::strerror(errno);
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
        return ReadStatus::Unreadable;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::strerror(errno);
        return ReadStatus::Unreadable;
    }
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool failed = std::ferror(f);
    // errno is saved before fclose(), which may overwrite it.
    const int error = errno;
    std::fclose(f);
    if (failed) {
        out.clear();
        why = std::strerror(error);
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Read;
}

// Writes in place: the old content is gone as soon as the file is opened, so a write cut short
// leaves a partial file. writeStringAtomically() avoids that.
bool FileUtils::writeString(const std::string& path, const std::string& data) {
    if (!writeAllowed(path)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data);
    // close() stands first so that it runs even after a failed write; its own error also counts as
    // failure.
    ok = (::close(fd) == 0) && ok;
    cache_.clear();
    if (ok) changed(path);
    return ok;
}

namespace {
// The file a write to `path` must replace: `path` itself, or the end of its chain of symbolic links (dangling or
// not), so that a link the player made keeps pointing at the progress. A loop of links gives `path` back.
std::string throughLinks(const std::string& path) {
    fs::path at(path);
    // The limit on hops is what ends a loop of links.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec) return at.string();
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) return at.string();
        // A relative target is meant from the link's own folder: "/a/save" pointing to "../b/save"
        // becomes "/a/../b/save".
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}
}  // namespace

// Readers see either the whole old file or the whole new one, because the data is completed in a
// temporary file before the rename puts it in place.
bool FileUtils::writeStringAtomically(const std::string& name, const std::string& data) {
    if (!writeAllowed(name)) return false;
    // The temporary file goes beside the file it replaces, so that the rename stays within one file system.
    const std::string path = throughLinks(name);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("FileUtils: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on a file with missing content.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        logLine("FileUtils: could not write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so the current directory is opened instead. Failure
    // here does not fail the write, as the new file is already in place.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    cache_.clear();
    // The listener is given the name the caller used, not the end of the link chain.
    changed(name);
    return true;
}

// An existing `to` is replaced. changed() is told of `to` only, not of the name that went away.
bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    bool ok = ::rename(from.c_str(), to.c_str()) == 0;
    cache_.clear();
    if (ok) changed(to);
    return ok;
}

bool FileUtils::removeFile(const std::string& path) {
    bool ok = ::unlink(path.c_str()) == 0;
    cache_.clear();
    if (ok) changed(path);
    return ok;
}

// Makes a hard link, so no data is copied and an existing `to` makes it fail rather than be
// replaced. Both names share one file: writeStringAtomically() on `from` leaves the old content
// under `to`, while writeString() would change both.
bool FileUtils::keepCopy(const std::string& from, const std::string& to) {
    const bool ok = ::link(from.c_str(), to.c_str()) == 0;
    cache_.clear();
    if (ok) changed(to);
    return ok;
}

std::string FileUtils::writablePath() {
    if (writablePath_.empty()) writablePath_ = withSlash(defaultWritableDir());
    if (!writableReady_) {
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
        if (ec) {
            // "File exists" would not tell the player which file: name the part of the path that is no folder.
            fs::path blocker;
            // Walks from the full path up towards the root. If "/a/b" is a file, "/a/b/c" cannot
            // exist and is passed over, then "/a/b" is named as the blocker.
            for (fs::path at = fs::path(writablePath_).lexically_normal(); !at.empty(); at = at.parent_path()) {
                std::error_code probe;
                const fs::file_status st = fs::status(at, probe);
                if (fs::exists(st) && !fs::is_directory(st)) blocker = at;
                // The root is its own parent, so without this the loop would never end.
                if (at == at.parent_path()) break;
            }
            if (!blocker.empty())
                logLine("FileUtils: cannot create writable directory %s: %s is a file, not a directory",
                        writablePath_.c_str(), blocker.string().c_str());
            else
                logLine("FileUtils: cannot create writable directory %s: %s", writablePath_.c_str(),
                        ec.message().c_str());
        }
        // Set after a failure too, so the attempt and its log line are not repeated on each call;
        // the path is still returned.
        writableReady_ = true;
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Made absolute against the current directory at once: the game puts this directory first among the search
    // paths, and a relative search path would be looked up under the resource root instead, so levels placed
    // in DIR/levelsout/ would silently be passed over for the packaged ones.
    std::error_code ec;
    const fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    // An empty `dir` leaves the path empty, which makes writablePath() choose the default again.
    // If no absolute path can be made, `dir` is kept as given.
    writablePath_ = withSlash(ec || dir.empty() ? dir : absolute.lexically_normal().string());
    writableReady_ = false;
    cache_.clear();
}

// Also drops the write filter and the change listener, so whoever needs them must set them again.
void FileUtils::reset() {
    searchPaths_.clear();
    resourceRoot_.clear();
    writablePath_.clear();
    writableReady_ = false;
    cache_.clear();
    writeFilter_ = nullptr;
    changeListener_ = nullptr;
}

}  // namespace ov
