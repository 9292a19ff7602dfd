// SPDX-License-Identifier: MIT
#include "replay/Replay.h"

#include "persistence/SeenTips.h"

#include "core/Base64.h"
#include "input/Events.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The first word of line one. Replay::parse tests for it before anything else, so a file of
// another kind gets its own message instead of a check line error.
constexpr const char* kMagic = "orbveil-replay";
// Files count levels from 1 to this number, but the best level in the "start" line is 0-based and
// so stops at 209.
constexpr int kLevels = 210;
constexpr int kMaxCount = 99999;      // coins and prop stock are stored up to this
constexpr int kMaxScore = 100000000;  // far above any level's score
constexpr float kMaxCoordinate = 100000.0f;

// Nine significant digits bring every float back unchanged.
std::string number(float v) {
    // For example 0.1f becomes 0.100000001, which strtof turns back into the same float. The
    // outcome and the frame steps are compared exactly, so a shorter form could make a playback
    // differ.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Padded to eight digits because hexNumber refuses any other width: 255 is written as 000000ff.
std::string hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08" PRIx32, v);
    return buf;
}

// ---- Reading ---------------------------------------------------------------------------------------------------

std::vector<std::string> words(const std::string& line) {
    // Runs of blanks count as one separator, and a blank line gives an empty vector, so a caller
    // must check for that before it looks at the first word.
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads a decimal integer from lo to hi, both included. `out` is written only on success, so a
// refused word leaves the caller's value as it was.
bool wholeNumber(const std::string& w, long long lo, long long hi, long long& out) {
    if (w.empty() || w.size() > 20) return false;
    // strtoll by itself would also take leading blanks and a plus sign. Here a minus may stand
    // first if a digit follows, and everything else must be a digit.
    for (size_t i = 0; i < w.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(w[i])) || (i == 0 && w[i] == '-' && w.size() > 1))) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(w.c_str(), &end, 10);
    // Twenty characters can still hold a number too big for long long; strtoll reports that
    // through errno, which is why errno is cleared before the call.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Takes exactly `digits` hexadecimal digits in either case. Checking each character first keeps
// out the sign and the 0x prefix that strtoull would accept.
bool hexNumber(const std::string& w, size_t digits, uint64_t& out) {
    if (w.size() != digits) return false;
    for (char c : w)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    out = std::strtoull(w.c_str(), nullptr, 16);
    return true;
}

bool finiteNumber(const std::string& w, float limit, float& out) {
    if (w.empty() || w.size() > 32) return false;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(w.c_str(), &end);
    // strtof also reads "inf" and "nan", so finiteness is tested apart from the limit: a
    // comparison with NaN is false and would let it through. The limit holds for both signs;
    // callers that need a value of zero or more test that themselves.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = v;
    return true;
}

// Letters, digits and underscores only, so a name stays a single word when the line is split
// again.
bool plainName(const std::string& w) {
    if (w.empty() || w.size() > 64) return false;
    for (char c : w)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Every key the game takes, keyboard and gamepad alike (the pad's buttons arrive as these keys).
bool knownKey(long long code) { return code >= 0 && code <= 1000 && ov::isKeyCode(static_cast<int>(code)); }

// Reads the lines after the header; `lineNo` says where a fault is.
class Reader {
public:
    // Keeps references to the caller's objects: events go straight into `out`, and messages into
    // `error`.
    Reader(Replay& out, std::string& error) : r_(out), error_(error) {}

    // `count` includes the keyword itself, so "game 1.2" has a count of 2. After a true result the
    // caller may index w up to count - 1.
    bool header(const std::vector<std::string>& w, const std::string& expect, size_t count) {
        if (w.empty() || w[0] != expect || w.size() != count) return fail("expected the \"" + expect + "\" line");
        return true;
    }

    // Returns false in every case, so a caller can report a fault and leave in one statement.
    bool fail(const std::string& message) {
        error_ = "line " + std::to_string(lineNo) + ": " + message;
        return false;
    }

    // Reads one event line and appends it to the replay once the whole line has passed. `w` must
    // not be empty, and the format version must already be set, because hint lines depend on it.
    bool event(const std::vector<std::string>& w, uint32_t previousFrame) {
        long long frame = 0, a = 0, b = 0;
        ReplayEvent e;
        if (w[0].size() != 1) return fail("unknown line \"" + w[0] + "\"");
        if (w.size() < 2 || !wholeNumber(w[1], 0, Replay::MAX_FRAMES, frame)) return fail("bad frame number");
        e.frame = static_cast<uint32_t>(frame);
        // Equal frames are fine: several inputs can fall in one frame, and their line order is
        // their order of play. Playback stops at the first event that lies ahead of the current
        // frame, so an earlier frame further down would be fed late.
        if (e.frame < previousFrame) return fail("frame " + w[1] + " comes before the frame of the line above");
        switch (w[0][0]) {
        case ReplayEvent::TOUCH:
            e.kind = ReplayEvent::TOUCH;
            if (w.size() != 6) return fail("a touch is: t FRAME PHASE ID X Y");
            if (!wholeNumber(w[2], 0, 3, a)) return fail("touch phase must be 0 to 3");
            if (!wholeNumber(w[3], 0, 15, b)) return fail("touch id must be 0 to 15");
            if (!finiteNumber(w[4], kMaxCoordinate, e.x) || !finiteNumber(w[5], kMaxCoordinate, e.y))
                return fail("touch position must be two finite numbers");
            e.phase = static_cast<int>(a);
            e.id = static_cast<int>(b);
            break;
        case ReplayEvent::KEY:
            e.kind = ReplayEvent::KEY;
            if (w.size() != 4) return fail("a key is: k FRAME PRESSED CODE");
            if (!wholeNumber(w[2], 0, 1, a)) return fail("key state must be 1 (pressed) or 0 (released)");
            // The range is checked before knownKey narrows the number to int.
            if (!wholeNumber(w[3], 0, 1000, b) || !knownKey(b)) return fail("unknown key code " + w[3]);
            e.phase = static_cast<int>(a);
            e.id = static_cast<int>(b);
            break;
        case ReplayEvent::STEP:
            e.kind = ReplayEvent::STEP;
            // finiteNumber bounds the size to 1 but lets negative values through, hence the
            // separate test. A step of 0 is accepted.
            if (w.size() != 3 || !finiteNumber(w[2], 1.0f, e.x) || e.x < 0)
                return fail("a step is: s FRAME SECONDS (0 to 1)");
            break;
        case ReplayEvent::HOST:
            e.kind = ReplayEvent::HOST;
            // Playback runs the named entry point, so the name must be one of these three.
            if (w.size() != 3 || (w[2] != "cppExit" && w[2] != "skipLoading" && w[2] != "callcppSeeOverRewardsVideo"))
                return fail("a host call is: h FRAME cppExit|skipLoading|callcppSeeOverRewardsVideo");
            e.name = w[2];
            break;
        case ReplayEvent::HINT:
            e.kind = ReplayEvent::HINT;
            if (r_.formatVersion < 5) return fail("a hint line is only in format 5 files and later");
            if (w.size() != 2) return fail("a hint is: n FRAME");
            break;
        case ReplayEvent::ANSWER:
            e.kind = ReplayEvent::ANSWER;
            // The value may be any 32-bit integer, negative ones included, since it is kept in the
            // event's int id.
            if (w.size() != 5 || !wholeNumber(w[2], 0, 1, a) || !wholeNumber(w[3], INT32_MIN, INT32_MAX, b) ||
                !plainName(w[4]))
                return fail("a host answer is: a FRAME FOUND VALUE METHOD");
            e.phase = static_cast<int>(a);
            e.id = static_cast<int>(b);
            e.name = w[4];
            break;
        default: return fail("unknown line \"" + w[0] + "\"");
        }
        // Tested before the append, so the millionth event is accepted and the next one refused.
        // The recorder stops adding events at the same limit.
        if (r_.events.size() >= Replay::MAX_EVENTS)
            return fail("more than " + std::to_string(Replay::MAX_EVENTS) + " events");
        r_.events.push_back(e);
        return true;
    }

    int lineNo = 0;

private:
    Replay& r_;
    std::string& error_;
};

}  // namespace

uint32_t Replay::crc(const std::string& bytes) {
    // zlib's starting value. With no bytes to add, the result is 0.
    uLong c = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    for (size_t at = 0; at < bytes.size();) {
        // Pieces of at most 1 GiB fit a uInt. Each call continues from the CRC so far, so the
        // result is the same as for one call over all the bytes.
        const size_t n = std::min<size_t>(bytes.size() - at, 1u << 30);
        c = crc32(c, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
        at += n;
    }
    return static_cast<uint32_t>(c);
}

// ---- Writing ---------------------------------------------------------------------------------------------------

std::string Replay::toText() const {
    // Lines go out in the order in which parse expects them, and formatVersion decides which ones
    // appear. A change to a line here needs the same change there, including its word count.
    std::string t;
    t += std::string(kMagic) + " " + std::to_string(formatVersion) + "\n";
    t += "game " + gameVersion + "\n";
    t += "level " + std::to_string(level) + " " + hex32(levelHash) + "\n";
    // An empty value is written as "-" because the reader splits on blanks and requires two words
    // on this line.
    if (formatVersion >= 2)
        t += "levelfile " + (levelFile.empty() ? std::string("-") : ov::base64Encode(levelFile)) + "\n";
    char state[32];
    // The state has 48 bits, which is exactly twelve hexadecimal digits. The mask keeps stray
    // upper bits from widening the field.
    std::snprintf(state, sizeof state, "%012" PRIx64, static_cast<uint64_t>(randomState & 0xFFFFFFFFFFFFull));
    t += std::string("random ") + state + "\n";
    t += "start coins " + std::to_string(start.coins) + " props";
    for (int p : start.props) t += " " + std::to_string(p);
    t += " score " + std::to_string(start.levelScore) + " stars " + std::to_string(start.levelStars) + " best " +
         std::to_string(start.bestLevel) + "\n";
    t += "view " + number(start.viewHeight) + " " + number(start.adHeight) + "\n";
    if (formatVersion >= 3) {
        // "=level": only the level's own tip could open (an attempt played with the level tips only).
        t += "tips";
        // "=level" and "-" cannot be mistaken for tips, since an id starts with a letter. "-"
        // means the list is known and empty, which plays back differently from an unknown list.
        if (!start.tipsKnown)
            t += " =level";
        else if (start.seenTips.empty())
            t += " -";
        for (const std::string& id : start.seenTips)
            if (start.tipsKnown) t += " " + id;
        t += "\n";
    }
    if (formatVersion >= 5) t += "daily " + (daily ? daily->text() : std::string("-")) + "\n";
    for (const ReplayEvent& e : events) {
        // The kind's value is the letter that opens its line, so a new kind needs a letter of its
        // own here and a case in Reader::event.
        t += static_cast<char>(e.kind);
        t += " " + std::to_string(e.frame);
        switch (e.kind) {
        case ReplayEvent::TOUCH:
            t += " " + std::to_string(e.phase) + " " + std::to_string(e.id) + " " + number(e.x) + " " + number(e.y);
            break;
        case ReplayEvent::KEY: t += " " + std::to_string(e.phase) + " " + std::to_string(e.id); break;
        case ReplayEvent::STEP: t += " " + number(e.x); break;
        case ReplayEvent::HOST: t += " " + e.name; break;
        case ReplayEvent::ANSWER: t += " " + std::to_string(e.phase) + " " + std::to_string(e.id) + " " + e.name; break;
        case ReplayEvent::HINT: break;
        }
        t += "\n";
    }
    t += "end " + std::to_string(outcome.frame) + " " + outcome.result + " " + std::to_string(outcome.score) + " " +
         std::to_string(outcome.shots) + " " + hex32(outcome.boardDigest) + "\n";
    // The CRC is taken before this line is appended, so it covers everything up to and including
    // the newline of the "end" line.
    t += "check " + hex32(crc(t)) + "\n";
    return t;
}

bool Replay::parse(const std::string& text, Replay& out, std::string& error) {
    // Starts from defaults, so what an older format lacks has a defined value: a format 1 file
    // ends with no level file, tipsKnown false and no daily date. After a failure `out` may be
    // partly filled and must not be used.
    out = Replay{};
    error.clear();
    // The check line covers every byte before it, so an edited or cut file is refused before anything is read.
    const size_t checkAt = text.rfind("check ");
    if (text.compare(0, std::strlen(kMagic), kMagic) != 0) {
        error = "not a replay file (it does not start with \"orbveil-replay\")";
        return false;
    }
    if (checkAt == std::string::npos || (checkAt > 0 && text[checkAt - 1] != '\n')) {
        error = "the file is cut short: its last line must be \"check\" with the file's CRC-32";
        return false;
    }
    uint64_t stored = 0;
    std::string checkLine = text.substr(checkAt);
    if (!checkLine.empty() && checkLine.back() == '\n') checkLine.pop_back();
    const std::vector<std::string> cw = words(checkLine);
    // Comparing with the rebuilt text refuses what splitting into words would hide, such as double
    // blanks, a carriage return or a blank at the end. One final newline is optional.
    if (cw.size() != 2 || !hexNumber(cw[1], 8, stored) || checkLine != "check " + cw[1] ||
        checkAt + checkLine.size() + 1 < text.size()) {
        error = "the last line must be \"check\" and eight hexadecimal digits, and nothing may follow it";
        return false;
    }
    if (crc(text.substr(0, checkAt)) != stored) {
        error = "the file was changed after it was recorded (its check line does not match); it is not played";
        return false;
    }

    Reader reader(out, error);
    std::istringstream in(text.substr(0, checkAt));
    std::string line;
    // Reads the next line into w, replacing the words of the line before, so values must be taken
    // from w before the next call. At the end of the text it returns false and leaves w alone.
    auto next = [&](std::vector<std::string>& w) {
        if (!std::getline(in, line)) return false;
        ++reader.lineNo;
        w = words(line);
        return true;
    };
    std::vector<std::string> w;
    // The next header line, which must be `name` with `count` words.
    auto headerLine = [&](const char* name, size_t count) {
        if (!next(w)) return reader.fail(std::string("the file ends before the \"") + name + "\" line");
        return reader.header(w, name, count);
    };
    long long n = 0;
    uint64_t h = 0;
    if (!next(w) || w.size() != 2 || w[0] != kMagic || !wholeNumber(w[1], 1, 1000000, n))
        return reader.fail("the first line must be \"orbveil-replay VERSION\"");
    if (n > FORMAT_VERSION)
        return reader.fail("format " + w[1] + " is newer than this game reads (" + std::to_string(FORMAT_VERSION) +
                           ")");
    // Set before the remaining lines are read, since it decides which header lines must follow and
    // whether hint events are allowed.
    out.formatVersion = static_cast<int>(n);
    if (!headerLine("game", 2)) return false;
    if (w[1].size() > 32) return reader.fail("the game version is longer than 32 characters");
    out.gameVersion = w[1];
    if (!headerLine("level", 3)) return false;
    // Format 5 numbers a daily puzzle 0; its date follows on the "daily" line.
    if (!wholeNumber(w[1], out.formatVersion >= 5 ? 0 : 1, kLevels, n))
        return reader.fail(out.formatVersion >= 5 ? "level must be 1 to 210, or 0 for a daily puzzle"
                                                  : "level must be 1 to 210");
    out.level = static_cast<int>(n);
    if (!hexNumber(w[2], 8, h)) return reader.fail("the level's hash must be eight hexadecimal digits");
    out.levelHash = static_cast<uint32_t>(h);
    if (out.formatVersion >= 2) {
        if (!headerLine("levelfile", 2)) return false;
        if (w[1] != "-") {
            // The limit is 65536 / 3 * 4 + 4 = 87384 characters, the padded Base64 length of 65536
            // bytes. It is tested first, so an overlong word is not decoded.
            if (w[1].size() > Replay::MAX_LEVEL_FILE / 3 * 4 + 4 || !ov::base64Decode(w[1], out.levelFile))
                return reader.fail("the level file it carries must be Base64 of at most 64 KiB");
            if (crc(out.levelFile) != out.levelHash)
                return reader.fail("the level file it carries does not match the level's hash");
        }
    }
    if (!headerLine("random", 2)) return false;
    if (!hexNumber(w[1], 12, out.randomState)) return reader.fail("the random state must be twelve hexadecimal digits");
    // 22 words: "start", "coins" and its value, "props" and twelve stocks, then three label and
    // value pairs (1 + 2 + 13 + 6).
    if (!headerLine("start", 22)) return false;
    if (w[1] != "coins" || w[3] != "props" || w[16] != "score" || w[18] != "stars" || w[20] != "best")
        return reader.fail("expected \"start coins C props P1 ... P12 score S stars T best B\"");
    if (!wholeNumber(w[2], -kMaxCount, kMaxCount, n)) return reader.fail("coins must be -99999 to 99999");
    out.start.coins = static_cast<int>(n);
    for (int i = 0; i < 12; ++i) {
        // The stocks follow the word "props" at index 3, so P1 is w[4] and P12 is w[15].
        if (!wholeNumber(w[4 + static_cast<size_t>(i)], 0, kMaxCount, n))
            return reader.fail("prop stock must be 0 to 99999");
        out.start.props[i] = static_cast<int>(n);
    }
    if (!wholeNumber(w[17], 0, kMaxScore, n)) return reader.fail("the level's best score is out of range");
    out.start.levelScore = static_cast<int>(n);
    if (!wholeNumber(w[19], 0, 3, n)) return reader.fail("stars must be 0 to 3");
    out.start.levelStars = static_cast<int>(n);
    if (!wholeNumber(w[21], 0, kLevels - 1, n)) return reader.fail("the best level must be 0 to 209");
    out.start.bestLevel = static_cast<int>(n);
    if (!headerLine("view", 3)) return false;
    // The order matters: each height is parsed before it is compared. Playback later narrows the
    // height further, to the range the director lays out.
    if (!finiteNumber(w[1], 100000.0f, out.start.viewHeight) || out.start.viewHeight < 100 ||
        !finiteNumber(w[2], 100000.0f, out.start.adHeight) || out.start.adHeight < 0 ||
        out.start.adHeight > out.start.viewHeight)
        return reader.fail(
            "the view is: view HEIGHT BANNER, a height of 100 or more and a banner from 0 to that height");
    if (out.formatVersion >= 3) {
        // This line varies in length, so it cannot go through headerLine with its fixed word
        // count.
        if (!next(w) || w.empty() || w[0] != "tips")
            return reader.fail("expected the \"tips\" line after the view: tips -, tips =level or tips ID ID ...");
        if (w.size() < 2) return reader.fail("the tips line must name the tips seen, or - for none");
        if (w.size() - 1 > MAX_TIPS) return reader.fail("more than " + std::to_string(MAX_TIPS) + " tips seen");
        // "=level" counts only when it stands alone; beside other words it goes through the id
        // check below like any of them.
        out.start.tipsKnown = !(w.size() == 2 && w[1] == "=level");
        if (out.start.tipsKnown && !(w.size() == 2 && w[1] == "-"))
            for (size_t i = 1; i < w.size(); ++i) {
                if (!SeenTips::isValidId(w[i]))
                    return reader.fail("a tip id is 1 to 32 of a-z, 0-9 and -, a letter first: \"" + w[i] + "\"");
                out.start.seenTips.push_back(w[i]);
            }
    }
    if (out.formatVersion >= 5) {
        if (!headerLine("daily", 2)) return false;
        if (w[1] != "-") {
            out.daily = CalendarDate::parse(w[1]);
            if (!out.daily) return reader.fail("the daily line is: daily YYYY-MM-DD, or daily - for a packaged level");
        }
        // Both or neither: level 0 with "-" is refused, and so is level 12 with a date.
        if ((out.level == 0) != out.daily.has_value())
            return reader.fail("a daily puzzle is level 0 with its date, a packaged level 1 to 210 with daily -");
    }

    uint32_t previous = 0;
    bool ended = false;
    while (next(w)) {
        // Must come before w[0] is read, here and in Reader::event.
        if (w.empty()) return reader.fail("empty line");
        if (ended) return reader.fail("nothing may follow the \"end\" line but the check line");
        if (w[0] == "end") {
            if (w.size() != 6) return reader.fail("the end is: end FRAMES RESULT SCORE SHOTS BOARD");
            // The end may share the frame of the last event: with a last event at 500, an end at
            // 500 passes and one at 499 does not.
            if (!wholeNumber(w[1], 0, MAX_FRAMES, n) || static_cast<uint32_t>(n) < previous)
                return reader.fail("the end frame is missing or comes before the last event");
            out.outcome.frame = static_cast<uint32_t>(n);
            if (w[2] != "won" && w[2] != "lost" && w[2] != "left")
                return reader.fail("result must be won, lost or left");
            out.outcome.result = w[2];
            if (!wholeNumber(w[3], 0, kMaxScore, n)) return reader.fail("score out of range");
            out.outcome.score = static_cast<int>(n);
            if (!wholeNumber(w[4], -1000, 100000, n)) return reader.fail("shots out of range");
            out.outcome.shots = static_cast<int>(n);
            if (!hexNumber(w[5], 8, h)) return reader.fail("the board digest must be eight hexadecimal digits");
            out.outcome.boardDigest = static_cast<uint32_t>(h);
            ended = true;
            continue;
        }
        if (!reader.event(w, previous)) return false;
        // event has just appended on success, so back() is the event of this line.
        previous = out.events.back().frame;
    }
    if (!ended) return reader.fail("the \"end\" line is missing");
    return true;
}
