// SPDX-License-Identifier: MIT
#include "persistence/ImportStage.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool allowed(const ImportStep& step, const std::string& what, std::string& error) {
    if (!step || step(what)) return true;
    error = "stopped before: " + what;
    return false;
}

// A rename or a new entry only lasts a power cut once its folder is flushed too.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool makeFolder(const fs::path& folder, std::string& error, const ImportStep& step) {
    if (!allowed(step, "write " + folder.string() + "/", error)) return false;
    std::error_code ec;
    if (!fs::create_directory(folder, ec)) {
        error = folder.string() + ": cannot be made (" + (ec ? ec.message() : std::string("it is there already")) + ")";
        return false;
    }
    return true;
}

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error, const ImportStep& step) {
    if (!allowed(step, "write " + path.string(), error)) return false;
    // Flushed to disk before the set is made current, so the rename never points at a torn file.
    if (!ov::FileUtils::instance().writeStringAtomically(path.string(), bytes)) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

bool renameEntry(const fs::path& from, const fs::path& to, std::string& error, const ImportStep& step) {
    if (!allowed(step, "rename " + from.string() + " to " + to.string(), error)) return false;
    if (!ov::FileUtils::instance().renameFile(from.string(), to.string())) {
        std::error_code ec(errno, std::generic_category());
        error = from.string() + ": cannot be moved to " + to.string() + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// Moves every file of a complete stage over the current one. A file already moved is no longer in the stage, so
// doing this again after a kill part way through finishes the same set.
bool moveIn(const fs::path& dir, const fs::path& ready, std::string& error, std::string* backup,
            const ImportStep& step) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& e : fs::directory_iterator(ready, ec)) entries.push_back(e);
    if (ec) {
        error = ready.string() + ": cannot be listed (" + ec.message() + ")";
        return false;
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& e : entries) {
        const fs::path name = e.path().filename();
        if (e.is_directory(ec)) continue;
        // A temporary file of a write inside the stage: the finished file is beside it.
        if (name.extension() == ".tmp") {
            fs::remove(e.path(), ec);
            continue;
        }
        const fs::path target = dir / name;
        if (fs::is_symlink(target, ec)) {
            // A saved file kept elsewhere through a link stays a link: the new bytes go to its target.
            std::string bytes;
            if (!readFile(e.path(), bytes)) {
                error = e.path().string() + ": cannot be read";
                return false;
            }
            if (!writeFile(target, bytes, error, step)) return false;
            fs::remove(e.path(), ec);
            continue;
        }
        if (!renameEntry(e.path(), target, error, step)) return false;
    }
    // The kept files go last: their folder is only a copy of the old set.
    for (const auto& e : entries) {
        if (!e.is_directory(ec)) continue;
        const std::string base = e.path().filename().string();
        fs::path target = dir / base;
        for (int n = 2; fs::exists(target, ec); ++n) target = dir / (base + "-" + std::to_string(n));
        if (!renameEntry(e.path(), target, error, step)) return false;
        if (backup) *backup = target.string();
    }
    syncFolder(dir);
    return true;
}

// Finishes or discards whatever is staged, saying so when `loud` (not for an import's own last step).
bool settle(const std::string& dirName, std::string& error, std::string* backup, const ImportStep& step, bool loud) {
    const fs::path dir(dirName);
    const fs::path ready = dir / ImportStage::READY, staging = dir / ImportStage::STAGING;
    std::error_code ec;
    if (fs::is_directory(ready, ec)) {
        if (!moveIn(dir, ready, error, backup, step)) return false;
        if (!allowed(step, "remove " + ready.string(), error)) return false;
        fs::remove_all(ready, ec);
        if (ec) {
            error = ready.string() + ": cannot be removed (" + ec.message() + ")";
            return false;
        }
        syncFolder(dir);
        if (loud) ov::logLine("ImportStage: finished the import that was cut short in %s", ready.c_str());
    }
    if (fs::exists(fs::symlink_status(staging, ec))) {
        // Never made current: the set in the directory is still the old one, whole.
        if (!allowed(step, "remove " + staging.string(), error)) return false;
        fs::remove_all(staging, ec);
        if (ec) {
            error = staging.string() + ": cannot be removed (" + ec.message() + ")";
            return false;
        }
        if (loud) ov::logLine("ImportStage: discarded the unfinished import in %s", staging.c_str());
        syncFolder(dir);
    }
    return true;
}

}  // namespace

bool ImportStage::recover(const std::string& dir, std::string& error, std::string* backup, const ImportStep& step) {
    return settle(dir, error, backup, step, true);
}

bool ImportStage::commit(const std::string& dirName, const std::vector<File>& files, const std::string& backupName,
                         const std::vector<File>& kept, std::string& error, std::string& backup,
                         const ImportStep& step) {
    backup.clear();
    const fs::path dir(dirName);
    const fs::path ready = dir / READY, staging = dir / STAGING;
    bool stopped = false;
    const ImportStep gate = [&](const std::string& what) {
        if (!step || step(what)) return true;
        stopped = true;
        return false;
    };
    // An earlier import is finished (or thrown away) first, so the stage starts empty.
    if (!recover(dirName, error, nullptr, gate)) return false;
    auto stage = [&] {
        if (!makeFolder(staging, error, gate)) return false;
        if (!kept.empty()) {
            const fs::path folder = staging / backupName;
            if (!makeFolder(folder, error, gate)) return false;
            for (const File& f : kept)
                if (!writeFile(folder / f.name, f.bytes, error, gate)) return false;
        }
        for (const File& f : files)
            if (!writeFile(staging / f.name, f.bytes, error, gate)) return false;
        syncFolder(staging);
        // The one step that makes the new set current: before it the old set stands, after it the new one.
        return renameEntry(staging, ready, error, gate);
    };
    if (!stage()) {
        // A write that failed (a full disk) leaves nothing behind; a stopped one is left as a kill would leave it.
        std::error_code ec;
        if (!stopped) fs::remove_all(staging, ec);
        error += "; nothing was changed";
        return false;
    }
    syncFolder(dir);
    if (!settle(dirName, error, &backup, gate, false)) {
        error += "; the new set is complete in " + ready.string() +
                 " and is moved in when the game or orbveil-data next "
                 "opens the directory";
        return false;
    }
    return true;
}
