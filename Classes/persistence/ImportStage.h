// SPDX-License-Identifier: MIT
#pragma once
// An import's new set of saved files: staged beside the current set, made current by one rename, and finished or
// discarded when the data directory is next opened.

#include <functional>
#include <string>
#include <vector>

/// Asked before each write and each rename an import makes, with what it is about to do; false stops the import
/// right there, as a kill would (tests count the steps and cut the import at each one with it).
using ImportStep = std::function<bool(const std::string& step)>;

/// Static operations on the staged folders of a data directory.
class ImportStage {
public:
    ImportStage() = delete;

    /// Folder the new set is written into; an unfinished one is thrown away when found.
    static constexpr const char* STAGING = "import-staging";
    /// The same folder once it holds the whole set; found later, its files are moved over the current ones.
    static constexpr const char* READY = "import-ready";

    /// A file of a set: its name in the data directory and its bytes.
    struct File {
        std::string name;
        std::string bytes;
    };

    /// Writes `files`, and `kept` into a `backupName` folder, into a staged folder of `dir`, makes it the new set
    /// with one rename and moves it in. False with `error` when stopped or failed: the set is then the old one
    /// before that rename and the new one after it, once `recover` has run. `backup` gets the kept folder.
    static bool commit(const std::string& dir, const std::vector<File>& files, const std::string& backupName,
                       const std::vector<File>& kept, std::string& error, std::string& backup,
                       const ImportStep& step = {});
    /// Finishes an import that made its rename and discards one that did not; true when nothing is left staged.
    static bool recover(const std::string& dir, std::string& error, std::string* backup = nullptr,
                        const ImportStep& step = {});
};
