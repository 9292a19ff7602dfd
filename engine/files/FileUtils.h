// SPDX-License-Identifier: MIT
#pragma once
// File access: search paths with a lookup cache, whole-file reads and writes, the writable directory.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ov {

/// The process's file access; owns the search paths and the cache of resolved names.
class FileUtils {
public:
    /// The process-wide instance.
    static FileUtils& instance();

    /// Adds a search path at the end (or in front). Relative paths are taken from the resource root.
    void addSearchPath(const std::string& path, bool front = false);
    /// Replaces all search paths.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Search paths, in lookup order, as given.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    /// Directory that relative search paths start from (default: the current directory).
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return resourceRoot_; }

    /// Resolves a name through the search paths; absolute paths and unknown names come back as given.
    std::string fullPathFor(const std::string& name);
    /// Forgets every resolved name (call after files appear or search paths change on disk).
    void purgeCache() { cache_.clear(); }
    /// True when the name resolves to an existing regular file.
    bool isFileExist(const std::string& name);

    /// Whole file through the search paths; a missing or unreadable file reads as empty.
    std::string readString(const std::string& name);
    /// Whole file; returns false when it cannot be read (and `out` is empty).
    bool readFile(const std::string& name, std::string& out);
    /// What reading a file found: it is absent, it was read whole, or it is there but cannot be read.
    enum class ReadStatus { Missing, Read, Unreadable };
    /// Whole file at `path` (no search paths); for Unreadable, `why` says what is wrong (a directory, an error).
    ReadStatus readExisting(const std::string& path, std::string& out, std::string& why);

    /// Writes the whole file at `path` in place; false on any failure.
    bool writeString(const std::string& path, const std::string& data);
    /// Writes through a temporary file in the same directory, flushed to disk and renamed over `path`,
    /// so a failed or interrupted write leaves the old file whole; a symbolic link is written through to its
    /// target, in the target's directory, and stays a link. False on any failure.
    bool writeStringAtomically(const std::string& path, const std::string& data);
    /// Renames a file; false on failure.
    bool renameFile(const std::string& from, const std::string& to);
    /// Removes a file; false when it did not exist or could not be removed.
    bool removeFile(const std::string& path);
    /// Keeps a second name `to` for the file `from` (a hard link, so even a file that cannot be read is kept);
    /// never replaces an existing `to`. False when no copy could be made.
    bool keepCopy(const std::string& from, const std::string& to);

    /// The writable directory, with a trailing '/'; created on first use.
    /// Desktop default: $XDG_DATA_HOME/orbveil, else ~/.local/share/orbveil.
    std::string writablePath();
    /// Overrides the writable directory (command line, tests); a relative one counts from the current directory.
    void setWritablePath(const std::string& dir);

    /// Test seam: a filter that decides whether a write to a path may succeed (return false to fail it).
    using WriteFilter = std::function<bool(const std::string& path)>;
    void setWriteFilter(WriteFilter filter) { writeFilter_ = std::move(filter); }

    /// Told the path after each successful write, rename or removal (the browser build stores its folder then).
    using ChangeListener = std::function<void(const std::string& path)>;
    void setChangeListener(ChangeListener listener) { changeListener_ = std::move(listener); }

    /// Back to defaults: no search paths, empty cache, default writable directory, no write filter or listener.
    void reset();

private:
    FileUtils() = default;
    bool writeAllowed(const std::string& path) const { return !writeFilter_ || writeFilter_(path); }
    void changed(const std::string& path) const {
        if (changeListener_) changeListener_(path);
    }

    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
    bool writableReady_ = false;  // the directory is created once, on first use
    std::unordered_map<std::string, std::string> cache_;
    WriteFilter writeFilter_;
    ChangeListener changeListener_;
};

}  // namespace ov
