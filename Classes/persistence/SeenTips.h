// SPDX-License-Identifier: MIT
#pragma once
// The tips the player has already seen, kept in their own save file beside the progress ("tips.b").

#include <set>
#include <string>
#include <vector>

/// Static operations on the seen tips; the set itself is one of the game's process-wide values.
class SeenTips {
public:
    SeenTips() = delete;

    /// Name of the save file in the writable directory.
    static constexpr const char* kFileName = "tips.b";
    /// Longest tip id the file holds.
    static constexpr size_t kMaxIdLength = 32;
    /// Most ids the file holds.
    static constexpr size_t kMaxIds = 256;

    /// True when the tip `id` has been seen (the file is read on first use).
    static bool has(const std::string& id);
    /// Marks the tip `id` seen and writes the file at once when that changes it.
    static void mark(const std::string& id);
    /// Every seen id, in order.
    static std::vector<std::string> all();
    /// Puts `ids` in place of the seen set and writes it (a replay starts from the tips it was recorded with).
    static void replaceAll(const std::vector<std::string>& ids);
    /// True for an id of 1 to 32 lower-case letters, digits and dashes that begins with a letter.
    static bool isValidId(const std::string& id);

    /// The file's text for a set of ids: the first line "orbveil-tips 1", then one id a line.
    static std::string format(const std::set<std::string>& ids);
    /// Reads a file's text into `ids`; false with the reason in `why` for anything that is not such a file.
    static bool parse(const std::string& text, std::set<std::string>& ids, std::string& why);
    /// Reads the file again from the writable directory (a missing one: nothing seen).
    static void load();
};
