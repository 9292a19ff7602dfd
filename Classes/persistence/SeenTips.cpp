// SPDX-License-Identifier: MIT
#include "persistence/SeenTips.h"
#include "base/GameWide.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <sstream>

namespace {

// Keeps the ids of the tips already seen as a sorted set in the game-wide state and mirrors that
// set to a small text file. The accessors read the file on first use through ensureRead, and a
// change to the set writes the whole file again through save. A file that is there but cannot be
// read sets a held flag that stops writes, so its contents survive the run. One that can be read
// but fails parse is renamed with ".bad", and the set starts empty.
constexpr const char* kHeader = "orbveil-tips 1";

std::string filePath() { return ov::FileUtils::instance().writablePath() + SeenTips::kFileName; }

void ensureRead() {
    if (!gameWide().seenTipsRead) SeenTips::load();
}

void save() {
    GameWide& g = gameWide();
    if (g.seenTipsHeld) return;
    if (!ov::FileUtils::instance().writeStringAtomically(filePath(), SeenTips::format(g.seenTips)))
        ov::logLine("SeenTips: could not write %s; the tips seen are kept for the next change", filePath().c_str());
}

}  // namespace

bool SeenTips::isValidId(const std::string& id) {
    // A letter first: "-" alone stands for no tips in a replay's tips line.
    if (id.empty() || id.size() > kMaxIdLength || id[0] < 'a' || id[0] > 'z') return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

std::string SeenTips::format(const std::set<std::string>& ids) {
    std::string text = std::string(kHeader) + "\n";
    // A std::set is walked in sorted order, so equal sets give the same bytes whatever order the
    // tips were seen in.
    for (const std::string& id : ids) text += id + "\n";
    return text;
}

bool SeenTips::parse(const std::string& text, std::set<std::string>& ids, std::string& why) {
    ids.clear();
    why.clear();
    // format ends every line with a break, so a text without one has lost its tail. Unchecked, a
    // shortened last id such as "aim" from "aim-line" would pass as valid.
    if (text.empty() || text.back() != '\n') {
        why = "the file is cut short (its last line has no end)";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    if (line != kHeader) {
        why = std::string("the first line is not \"") + kHeader + "\"";
        return false;
    }
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!isValidId(line)) {
            why = "line " + std::to_string(lineNo) + " is not a tip id (1 to 32 of a-z, 0-9 and -, a letter first)";
            ids.clear();
            return false;
        }
        // Tested before the insert: once 256 ids are held, a further line is refused even if it
        // repeats one. Below that, a repeated id merges silently.
        if (ids.size() >= kMaxIds) {
            why = "more than " + std::to_string(kMaxIds) + " tips";
            ids.clear();
            return false;
        }
        ids.insert(line);
    }
    return true;
}

void SeenTips::load() {
    GameWide& g = gameWide();
    // Set before the read, so a missing or unreadable file also counts as read and the accessors
    // do not try it again.
    g.seenTipsRead = true;
    g.seenTipsHeld = false;
    g.seenTips.clear();
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string path = filePath();
    if (files.removeFile(path + ".tmp"))
        ov::logLine("SeenTips: removed %s.tmp left by an interrupted save", path.c_str());
    std::string text;
    std::string why;
    const ov::FileUtils::ReadStatus status = files.readExisting(path, text, why);
    if (status == ov::FileUtils::ReadStatus::Missing) return;
    if (!why.empty()) {
        // There but not readable now: it is left alone, and the tips open again in this run.
        g.seenTipsHeld = true;
        ov::logLine("SeenTips: cannot read %s (%s); every tip opens again and the file is not written in this run",
                    path.c_str(), why.c_str());
        return;
    }
    if (!parse(text, g.seenTips, why)) {
        const std::string kept = path + ".bad";
        const bool moved = files.renameFile(path, kept);
        ov::logLine("SeenTips: %s is unreadable (%s); %s, every tip opens again", path.c_str(), why.c_str(),
                    moved ? ("kept as " + kept).c_str() : "could not rename it");
    }
}

bool SeenTips::has(const std::string& id) {
    ensureRead();
    return gameWide().seenTips.count(id) != 0;
}

void SeenTips::mark(const std::string& id) {
    ensureRead();
    if (!isValidId(id) || gameWide().seenTips.size() >= kMaxIds) return;
    if (gameWide().seenTips.insert(id).second) save();
}

std::vector<std::string> SeenTips::all() {
    ensureRead();
    return {gameWide().seenTips.begin(), gameWide().seenTips.end()};
}

void SeenTips::replaceAll(const std::vector<std::string>& ids) {
    ensureRead();
    std::set<std::string> fresh;
    // Bad ids are dropped here because a single one in the file would make the next load reject
    // every line.
    for (const std::string& id : ids)
        if (isValidId(id) && fresh.size() < kMaxIds) fresh.insert(id);
    if (fresh == gameWide().seenTips) return;
    gameWide().seenTips = std::move(fresh);
    save();
}
