// SPDX-License-Identifier: MIT
#include "persistence/DailyRecord.h"

#include "base/GameWide.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Keeps one scored result for each date in a map held in the game-wide state and mirrors it to a
// small text file. The public queries and changes reach that map through `state()`, which loads
// the file on first use. `startScored` adds an entry and `finishScored` completes it, and both
// then rewrite the whole file through `save()`. `format` and `parse` are the two directions of the
// file's text and must agree on words, field order and ranges.
constexpr const char* kHeader = "orbveil-daily 1";

std::string filePath() { return ov::FileUtils::instance().writablePath() + DailyRecord::kFileName; }

// Creates the shared state when it is absent and loads it once. `load()` must reach the state
// through `gameWide()` and not through this function, or the two would call each other.
DailyRecordState& state() {
    GameWide& g = gameWide();
    if (!g.daily) g.daily = std::make_shared<DailyRecordState>();
    if (!g.daily->read) DailyRecord::load();
    return *g.daily;
}

void save() {
    const DailyRecordState& s = state();
    // An unreadable file may still hold results, so changes then live in memory only.
    if (s.held) return;
    if (!ov::FileUtils::instance().writeStringAtomically(filePath(), DailyRecord::format(s.results)))
        ov::logLine("DailyRecord: could not write %s; the daily results are kept for the next change",
                    filePath().c_str());
}

const char* stateName(DailyResult::State s) {
    switch (s) {
    case DailyResult::State::Started: return "started";
    case DailyResult::State::Won: return "won";
    case DailyResult::State::Lost: return "lost";
    }
    return "started";
}

// Accepts plain digits only. The character check comes first because `strtol` would also take
// leading blanks and a sign. Ten digits can still exceed a 32-bit `long`, which `errno` reports,
// and the range check precedes the narrowing to int. "007" gives 7; "+7" and "" are refused.
bool wholeNumber(const std::string& text, long low, long high, int& out) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::string DailyRecord::format(const std::map<int64_t, DailyResult>& results) {
    std::string text = std::string(kHeader) + "\n";
    // The map's order writes the oldest date first. The key is not written, since `parse` derives
    // it again from the date.
    for (const auto& [day, r] : results)
        text += r.date.text() + " " + stateName(r.state) + " " + std::to_string(r.score) + " " +
                std::to_string(r.stars) + " " + std::to_string(r.shots) + "\n";
    return text;
}

bool DailyRecord::parse(const std::string& text, std::map<int64_t, DailyResult>& results, std::string& why) {
    results.clear();
    why.clear();
    // Without this check a line cut from "125" to "12" shots would pass as a valid, smaller
    // number.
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
        std::istringstream words(line);
        std::string date, name, score, stars, shots, more;
        DailyResult r;
        // Exactly five words are needed: the last extraction must fail, so a sixth word refuses
        // the line.
        const bool fields = static_cast<bool>(words >> date >> name >> score >> stars >> shots) && !(words >> more);
        const std::optional<CalendarDate> d = fields ? CalendarDate::parse(date) : std::nullopt;
        const bool known = name == "started" || name == "won" || name == "lost";
        if (!d || !known || !wholeNumber(score, 0, kMaxScore, r.score) || !wholeNumber(stars, 0, 3, r.stars) ||
            !wholeNumber(shots, 0, 100000, r.shots)) {
            why = "line " + std::to_string(lineNo) + " is not \"YYYY-MM-DD started|won|lost SCORE STARS SHOTS\"";
            // Earlier lines are already in the map, so it is emptied to keep a refused file from
            // leaving half its results.
            results.clear();
            return false;
        }
        r.date = *d;
        r.state = name == "won" ? DailyResult::State::Won
                                : (name == "lost" ? DailyResult::State::Lost : DailyResult::State::Started);
        // `emplace` leaves an existing key alone and reports false, which is how a second line for
        // the same date is noticed.
        if (!results.emplace(r.date.dayNumber(), r).second) {
            why = "line " + std::to_string(lineNo) + " repeats the date " + r.date.text();
            results.clear();
            return false;
        }
        // Tested after the insertion, so 4000 dates pass and the 4001st refuses the file.
        if (results.size() > kMaxDays) {
            why = "more than " + std::to_string(kMaxDays) + " dates";
            results.clear();
            return false;
        }
    }
    return true;
}

void DailyRecord::load() {
    GameWide& g = gameWide();
    if (!g.daily) g.daily = std::make_shared<DailyRecordState>();
    DailyRecordState& s = *g.daily;
    // Set before the file is touched, so a missing or unreadable file also counts as read and
    // `state()` does not try again on each call.
    s.read = true;
    s.held = false;
    s.results.clear();
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string path = filePath();
    if (files.removeFile(path + ".tmp"))
        ov::logLine("DailyRecord: removed %s.tmp left by an interrupted save", path.c_str());
    std::string text;
    std::string why;
    const ov::FileUtils::ReadStatus status = files.readExisting(path, text, why);
    // `held` stays false here, so the first `save()` can create the file.
    if (status == ov::FileUtils::ReadStatus::Missing) return;
    if (!why.empty()) {
        // There but not readable now: it is left alone, and not written over in this run.
        s.held = true;
        ov::logLine("DailyRecord: cannot read %s (%s); the daily results are not written in this run", path.c_str(),
                    why.c_str());
        return;
    }
    // An empty file also ends up here, because `parse` requires a final line end. `held` stays
    // false, so later results are saved under the usual name.
    if (!parse(text, s.results, why)) {
        const std::string kept = path + ".bad";
        const bool moved = files.renameFile(path, kept);
        ov::logLine("DailyRecord: %s is unreadable (%s); %s, the daily results start afresh", path.c_str(), why.c_str(),
                    moved ? ("kept as " + kept).c_str() : "could not rename it");
    }
}

bool DailyRecord::scoredUsed(const CalendarDate& date) { return state().results.count(date.dayNumber()) != 0; }

bool DailyRecord::startScored(const CalendarDate& date) {
    DailyRecordState& s = state();
    // Any entry blocks a new start, whatever its state, so a finished result is never reset.
    if (s.results.count(date.dayNumber())) return false;
    DailyResult r;
    r.date = date;
    s.results.emplace(date.dayNumber(), r);
    while (s.results.size() > kMaxDays) s.results.erase(s.results.begin());
    // Saved at the first shot and not only at the end, so quitting midway leaves a "started" line
    // and the date stays used after a restart.
    save();
    return true;
}

void DailyRecord::finishScored(const CalendarDate& date, bool won, int score, int stars, int shots) {
    DailyRecordState& s = state();
    const auto it = s.results.find(date.dayNumber());
    // Only a started entry can be completed, so a repeated call cannot replace the first outcome.
    if (it == s.results.end() || it->second.state != DailyResult::State::Started) return;
    it->second.state = won ? DailyResult::State::Won : DailyResult::State::Lost;
    // These three ranges match those in `parse`; a value outside them would make the whole file be
    // refused at the next load. For example, 5 stars are stored as 3.
    it->second.score = std::clamp(score, 0, kMaxScore);
    it->second.stars = std::clamp(stars, 0, 3);
    it->second.shots = std::clamp(shots, 0, 100000);
    save();
}

std::optional<DailyResult> DailyRecord::resultFor(const CalendarDate& date) {
    const DailyRecordState& s = state();
    const auto it = s.results.find(date.dayNumber());
    if (it == s.results.end()) return std::nullopt;
    // Returns a copy, so changing it does not affect the record.
    return it->second;
}

// Walks back from the starting day until a date is missing or not won. With days 98 and 99 won,
// day 100 gives 3 when won, 2 when unplayed or only started, and 0 when lost. An earlier day left
// at started ends the run like a loss.
int DailyRecord::streak(const CalendarDate& today) {
    const DailyRecordState& s = state();
    int64_t day = today.dayNumber();
    if (const auto it = s.results.find(day); it == s.results.end() || it->second.state != DailyResult::State::Won) {
        if (it != s.results.end() && it->second.state == DailyResult::State::Lost) return 0;
        --day;  // today is still to be won: the streak so far ends yesterday
    }
    int n = 0;
    for (auto it = s.results.find(day); it != s.results.end() && it->second.state == DailyResult::State::Won;
         it = s.results.find(--day))
        ++n;
    return n;
}

std::string DailyRecord::shareText(const DailyResult& r) {
    std::string stars;
    // Always three symbols, filled ones first: 2 stars give two filled and one empty.
    for (int i = 0; i < 3; ++i) stars += i < r.stars ? "\u2605" : "\u2606";
    std::string text = "Orbveil daily " + r.date.text() + "\n";
    // A result that is still started gets the "not cleared" text too.
    if (r.state == DailyResult::State::Won)
        text += stars + " " + std::to_string(r.score) + " points in " + std::to_string(r.shots) + " shots";
    else
        text += "not cleared: " + std::to_string(r.score) + " points in " + std::to_string(r.shots) + " shots";
    return text;
}
