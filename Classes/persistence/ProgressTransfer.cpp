// SPDX-License-Identifier: MIT
#include "persistence/ProgressTransfer.h"

#include "base/GameVersion.h"
#include "persistence/DailyRecord.h"
#include "persistence/DataManager.h"
#include "persistence/ImportStage.h"
#include "persistence/SeenTips.h"
#include "persistence/StringUtil.h"

#include "files/FileUtils.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The lines of a daily file's results, each "DATE STATE SCORE STARS SHOTS", oldest first.
std::vector<std::string> dailyLines(const std::map<int64_t, DailyResult>& results) {
    std::vector<std::string> lines;
    // Going through DailyRecord's own format keeps the exported lines the same as those of the
    // daily file, with no second formatter to keep in step.
    std::istringstream in(DailyRecord::format(results));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

namespace fs = std::filesystem;

// toJson writes this mark and parse insists on it, so changing it would make every file exported
// until then unreadable.
constexpr const char* kFormat = "orbveil-progress";
constexpr int kLevels = DataManager::LEVEL_COUNT;
constexpr int kMaxStock = 99999;
// The game brings a saved score into 0 to 999999999 and a gift counter into 0 to 999999: past that, an
// imported number would not be the one the game plays with.
constexpr int kMaxScore = 999999999;
constexpr int kMaxGiftCount = 999999;
// Far past any real clock (the year 5000), and still far from the edge of a 64-bit integer.
constexpr int64_t kMaxTime = 95617584000LL;

// ---- Reading the saved files -------------------------------------------------------------------------------------

int decimal(const std::string& text) {
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at the ends of its own range, so a number of any length ends at an int limit
    // here instead of wrapping round. Text without a leading number gives 0.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// ---- Checking a JSON text ----------------------------------------------------------------------------------------

// A field name from the file as a message may show it: on one line, and not endless.
std::string shown(const rapidjson::Value& name) {
    std::string out;
    // Both limits are needed: the name may be shorter than 64 bytes, or as long as the file likes.
    // The loop goes by length, so a NUL inside the name is shown as '?' and does not end it.
    for (rapidjson::SizeType i = 0; i < name.GetStringLength() && out.size() < 64; ++i) {
        const unsigned char c = static_cast<unsigned char>(name.GetString()[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    return name.GetStringLength() > 64 ? out + "..." : out;
}

// Checks of single JSON values that share one error text. Each returns false after writing "field:
// message", so a caller can simply return, and each sets its output only on success. The error
// string is held by reference and must outlive the checker.
class Checker {
public:
    explicit Checker(std::string& error) : error_(error) {}

    bool fail(const std::string& field, const std::string& message) {
        error_ = field + ": " + message;
        return false;
    }

    bool integer(const rapidjson::Value& object, const char* name, int64_t lo, int64_t hi, int64_t& out,
                 const std::string& path = {}) {
        // The path places a nested field in the message: "levels[3]." and "stars" give
        // "levels[3].stars".
        const std::string field = path + name;
        // The member must be known to exist before it is looked up with [], which rapidjson guards
        // only with an assertion.
        if (!object.HasMember(name)) return fail(field, "missing");
        return number(object[name], field, lo, hi, out);
    }

    // One whole number from lo to hi. A number too large for any counter (1e30, 2^64) is out of range, however it
    // is written; a fraction is no whole number.
    bool number(const rapidjson::Value& v, const std::string& field, int64_t lo, int64_t hi, int64_t& out) {
        const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
        if (!v.IsNumber()) return fail(field, "must be a whole number");
        // What arrives here was written with a fraction or exponent, or is too large for 64 bits,
        // so it can only be judged as a double.
        if (!v.IsInt64()) {
            const double d = v.GetDouble();
            if (d != std::trunc(d)) return fail(field, "must be a whole number");
            // The value would fit but its spelling does not: 5.0 for a range of 0 to 10 gets this
            // hint, while 1e30 goes on to the out of range message.
            if (d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
                return fail(field, "must be a whole number written without a fraction or exponent");
            char text[32];
            std::snprintf(text, sizeof text, "%g", d);
            return fail(field, std::string("out of range: must be ") + range + ", not " + text);
        }
        if (v.GetInt64() < lo || v.GetInt64() > hi)
            return fail(field, "must be " + range + ", not " + std::to_string(v.GetInt64()));
        out = v.GetInt64();
        return true;
    }

    bool boolean(const rapidjson::Value& object, const char* name, bool& out) {
        if (!object.HasMember(name)) return fail(name, "missing");
        if (!object[name].IsBool()) return fail(name, "must be true or false");
        out = object[name].GetBool();
        return true;
    }

private:
    std::string& error_;
};

// ---- Building the saved files ------------------------------------------------------------------------------------

std::string encodedDocument(int index, const Progress& p) {
    rapidjson::Document doc;
    // Starting from the store's default document gives the layout it expects, and whatever
    // Progress does not carry keeps its default value.
    DataManager::buildDefaultDocument(index, doc);
    auto& a = doc.GetAllocator();
    // Indexes below PAGE_COUNT are pages of level results; PAGE_COUNT itself is the one document
    // with coins, props and switches.
    if (index == DataManager::PAGE_COUNT) {
        // As the store itself writes the balance: its decimal text in the game's encoding.
        const std::string coins = StringUtil::encodeData(std::to_string(p.coins).c_str());
        // The allocator makes rapidjson copy the text. Without it the document would point into
        // coins, which is gone at the end of this block.
        doc["coins"].SetString(coins.c_str(), static_cast<rapidjson::SizeType>(coins.size()), a);
        // Progress counts levels from 1 and the saved files count from 0, so level 12 is stored as
        // 11. readDirectory adds the 1 back, and the two must change together.
        doc["current_level"].SetInt(p.currentLevel - 1);
        doc["best_level"].SetInt(p.bestLevel - 1);
        doc["last_getcoins_time"].SetInt64(p.lastGiftTime);
        doc["today_getcoins_count"].SetInt(p.giftCount);
        doc["sound"].SetBool(p.sound);
        doc["music"].SetBool(p.music);
        for (int i = 0; i < DataManager::PROP_COUNT; ++i)
            doc["prop"][static_cast<rapidjson::SizeType>(i)].SetInt(p.props[i]);
    } else {
        for (int k = 0; k < DataManager::LEVELS_PER_PAGE; ++k) {
            // Levels run on across the pages: entry 0 of page 1 is level LEVELS_PER_PAGE, counted
            // from 0.
            const int level = index * DataManager::LEVELS_PER_PAGE + k;
            rapidjson::Value& entry = doc[static_cast<rapidjson::SizeType>(k)];
            entry["st"].SetInt(p.stars[level]);
            entry["sc"].SetInt(p.scores[level]);
        }
    }
    return StringUtil::encodeData(DataManager::toCompactJson(doc).c_str());
}

std::string backupName() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps the names in order of time when the clock changes for summer or the player
    // travels. Two backups within one second get the same name, which importInto settles with a
    // number.
    gmtime_r(&now, &utc);
    char buf[64];
    std::strftime(buf, sizeof buf, "backup-%Y%m%d-%H%M%S", &utc);
    return buf;
}

}  // namespace

// ---- Export ------------------------------------------------------------------------------------------------------

bool ProgressTransfer::checkDirectory(const std::string& dir, std::string& error) {
    std::error_code ec;
    // The overload with an error code does not throw, so an unreachable folder ends as a message
    // and not as an exception.
    const fs::file_status status = fs::status(dir, ec);
    if (fs::is_directory(status)) return true;
    // A missing path is told by its file type and is asked for before ec, because the library may
    // set ec for it too.
    if (status.type() == fs::file_type::not_found) {
        // Name the part of the path that is not there, which need not be its last one.
        fs::path missing = fs::path(dir).lexically_normal();
        // Climbs until the parent exists: for /a/b/c with only /a there, it stops at /a/b. The
        // comparison with the parent ends the climb at the root, which is its own parent.
        // symlink_status counts a dangling link as present.
        while (missing.has_parent_path() && missing.parent_path() != missing &&
               !fs::exists(fs::symlink_status(missing.parent_path(), ec)))
            missing = missing.parent_path();
        error = missing.string() == fs::path(dir).lexically_normal().string()
                    ? dir + ": no such directory"
                    : dir + ": no such directory (" + missing.string() + " is missing)";
    } else if (ec) {
        error = dir + ": cannot be opened (" + ec.message() + ")";
    } else {
        error = dir + ": not a directory (it is a file)";
    }
    return false;
}

namespace {
// Saves of a newer game are neither read (this game could misread them) nor replaced (it would lose them).
bool olderThanThisGame(const std::string& dir, std::string& error) {
    const int version = DataManager::savedVersion(dir);
    // Equal versions pass as well, so true means no newer than this game.
    if (version <= DataManager::SAVE_VERSION) return true;
    error = "the progress in " + dir + " was saved by a newer version of Orbveil (saves version " +
            std::to_string(version) + "); update the game to export or import it";
    return false;
}
}  // namespace

bool ProgressTransfer::readDirectory(const std::string& dir, Progress& out, std::string& error) {
    // The result is cleared first and filled step by step, so after a false return it may hold
    // only part of the progress and must not be used.
    out = Progress{};
    std::error_code ec;
    if (!checkDirectory(dir, error)) return false;
    if (!olderThanThisGame(dir, error)) return false;
    // All documents are read and checked before the first season value is taken out, so the
    // lookups further down can rely on their fields.
    rapidjson::Document docs[DataManager::DOCUMENT_COUNT];
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) {
        const std::string name = DataManager::seasonFileName(i);
        const fs::path path = fs::path(dir) / name;
        std::string text;
        // A missing file is no error: that part of the progress has not been saved yet and counts
        // as new.
        if (!fs::exists(path, ec)) {
            DataManager::buildDefaultDocument(i, docs[i]);
            continue;
        }
        if (!ov::FileUtils::instance().readFile(path.string(), text)) {
            error = path.string() + ": cannot be read";
            return false;
        }
        std::string why;
        // An empty file is treated like a missing one and does not stop the export.
        if (text.empty()) {
            DataManager::buildDefaultDocument(i, docs[i]);
        } else if (!DataManager::readSavedDocument(i, text, docs[i], &why)) {
            // Carrying defaults in its place would lose that part of the progress without a word.
            error = path.string() + ": unreadable (" + why + "); nothing is exported";
            return false;
        }
    }
    // The tips seen, when there is a tips file (none: left out, as a file exported before they were carried);
    // one that cannot be read stops the export as a season file does.
    const fs::path tipsPath = fs::path(dir) / SeenTips::kFileName;
    if (fs::exists(tipsPath, ec)) {
        std::string text, why;
        std::set<std::string> ids;
        if (!ov::FileUtils::instance().readFile(tipsPath.string(), text)) {
            error = tipsPath.string() + ": cannot be read";
            return false;
        }
        if (!SeenTips::parse(text, ids, why)) {
            error = tipsPath.string() + ": unreadable (" + why + "); nothing is exported";
            return false;
        }
        // The set hands the ids over sorted and without repeats, so the same tips give the same
        // export whatever their order in the file.
        out.tipsSeen = std::vector<std::string>(ids.begin(), ids.end());
    }
    // The daily puzzles played, the same way.
    const fs::path dailyPath = fs::path(dir) / DailyRecord::kFileName;
    if (fs::exists(dailyPath, ec)) {
        std::string text, why;
        std::map<int64_t, DailyResult> results;
        if (!ov::FileUtils::instance().readFile(dailyPath.string(), text)) {
            error = dailyPath.string() + ": cannot be read";
            return false;
        }
        if (!DailyRecord::parse(text, results, why)) {
            error = dailyPath.string() + ": unreadable (" + why + "); nothing is exported";
            return false;
        }
        out.daily = dailyLines(results);
    }
    const rapidjson::Value& g = docs[DataManager::PAGE_COUNT];
    // The balance is stored as encoded decimal text, the reverse of what encodedDocument writes.
    // The explicit length keeps the whole string even if it holds a NUL.
    out.coins = decimal(StringUtil::decodeData(std::string(g["coins"].GetString(), g["coins"].GetStringLength())));
    out.currentLevel = g["current_level"].GetInt() + 1;
    out.bestLevel = g["best_level"].GetInt() + 1;
    for (int i = 0; i < DataManager::PROP_COUNT; ++i)
        out.props[i] = g["prop"][static_cast<rapidjson::SizeType>(i)].GetInt();
    out.sound = g["sound"].GetBool();
    out.music = g["music"].GetBool();
    out.lastGiftTime = g["last_getcoins_time"].GetInt64();
    out.giftCount = g["today_getcoins_count"].GetInt();
    for (int l = 0; l < kLevels; ++l) {
        // The division picks the page and the remainder the entry in it, matching the level number
        // worked out in encodedDocument.
        const rapidjson::Value& e =
            docs[l / DataManager::LEVELS_PER_PAGE][static_cast<rapidjson::SizeType>(l % DataManager::LEVELS_PER_PAGE)];
        out.stars[l] = e["st"].GetInt();
        out.scores[l] = e["sc"].GetInt();
    }
    return true;
}

std::string ProgressTransfer::toJson(const Progress& p) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartObject();
    w.Key("format");
    w.String(kFormat);
    w.Key("version");
    w.Int(Progress::VERSION);
    w.Key("game");
    w.String(gameVersion());
    w.Key("coins");
    w.Int(p.coins);
    w.Key("currentLevel");
    w.Int(p.currentLevel);
    w.Key("bestLevel");
    w.Int(p.bestLevel);
    w.Key("props");
    w.StartArray();
    for (int v : p.props) w.Int(v);
    w.EndArray();
    w.Key("sound");
    w.Bool(p.sound);
    w.Key("music");
    w.Bool(p.music);
    // An optional field is written only when it holds a value. Leaving it out tells the importing
    // side to keep its own setting, which is different from writing false.
    if (p.reduceMotion) {
        w.Key("reduceMotion");
        w.Bool(*p.reduceMotion);
    }
    if (p.tipsSeen) {
        w.Key("tipsSeen");
        w.StartArray();
        for (const std::string& id : *p.tipsSeen) w.String(id.c_str());
        w.EndArray();
    }
    if (p.daily) {
        w.Key("daily");
        w.StartArray();
        for (const std::string& line : *p.daily) w.String(line.c_str());
        w.EndArray();
    }
    w.Key("lastGiftTime");
    w.Int64(p.lastGiftTime);
    w.Key("giftCount");
    w.Int(p.giftCount);
    // Only the levels with stars or a score; every other one is as new.
    w.Key("levels");
    w.StartArray();
    for (int l = 0; l < kLevels; ++l) {
        // Leaving these out loses nothing: parse starts from a fresh Progress, so a level that is
        // not listed comes back with 0 stars and score 0.
        if (p.stars[l] == 0 && p.scores[l] == 0) continue;
        w.StartObject();
        w.Key("level");
        w.Int(l + 1);
        w.Key("stars");
        w.Int(p.stars[l]);
        w.Key("score");
        w.Int(p.scores[l]);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// ---- Import ------------------------------------------------------------------------------------------------------

bool ProgressTransfer::parse(const std::string& json, Progress& out, std::string& error) {
    // The result is filled as the checks go along, so it is complete only when true is returned;
    // importInto drops it otherwise.
    out = Progress{};
    error.clear();
    rapidjson::Document doc;
    // Iterative parsing: a file of deeply nested brackets must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        error = "not JSON (" + std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at byte " +
                std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    Checker c(error);
    // This has to come before the first HasMember, which may only be called on an object.
    if (!doc.IsObject()) return c.fail("(top)", "must be a JSON object");
    static const std::set<std::string> known = {"format",    "version", "game",         "coins",    "currentLevel",
                                                "bestLevel", "props",   "sound",        "music",    "lastGiftTime",
                                                "giftCount", "levels",  "reduceMotion", "tipsSeen", "daily"};
    if (!doc.HasMember("format") || !doc["format"].IsString() || std::string(doc["format"].GetString()) != kFormat)
        return c.fail("format", std::string("must be \"") + kFormat + "\" (this is not an exported progress file)");
    int64_t v = 0;
    if (!doc.HasMember("version") || !doc["version"].IsInt64() || doc["version"].GetInt64() < 1)
        return c.fail("version", "must be a whole number from 1");
    // Tested before the field names, so a file from a newer game is reported as newer and not as
    // holding an unknown field.
    if (doc["version"].GetInt64() > Progress::VERSION)
        return c.fail("version", std::to_string(doc["version"].GetInt64()) + " is newer than this game reads (" +
                                     std::to_string(Progress::VERSION) + ")");
    std::set<std::string> names;
    // By index: rapidjson's iterator comparison is ambiguous under C++20's reversed operators.
    for (rapidjson::SizeType m = 0; m < doc.MemberCount(); ++m) {
        const auto& member = doc.MemberBegin()[m];
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        // Unknown names are refused, not skipped, so a misspelt optional field such as "tipSeen"
        // is reported and not silently left out of the import.
        if (!known.count(name))
            return c.fail(shown(member.name), "not a field of version " + std::to_string(Progress::VERSION));
        // JSON lets a name appear twice; which one would count is anybody's guess, so neither does.
        if (!names.insert(name).second) return c.fail(name, "appears twice");
    }
    if (doc.HasMember("game") && !doc["game"].IsString()) return c.fail("game", "must be a text");

    // A negative balance is accepted down to -MAX_COINS. The range check also makes the narrowing
    // to int below lossless.
    if (!c.integer(doc, "coins", -DataManager::MAX_COINS, DataManager::MAX_COINS, v)) return false;
    out.coins = static_cast<int>(v);
    if (!c.integer(doc, "currentLevel", 1, kLevels, v)) return false;
    out.currentLevel = static_cast<int>(v);
    // The best level may be one past the last level. encodedDocument takes 1 off, so kLevels + 1
    // is stored as kLevels.
    if (!c.integer(doc, "bestLevel", 1, kLevels + 1, v)) return false;
    out.bestLevel = static_cast<int>(v);
    // The level played last or next is one the player could open: an unlocked one, or the one just after.
    if (out.currentLevel > out.bestLevel + 1)
        return c.fail("currentLevel", "level " + std::to_string(out.currentLevel) +
                                          " is past the unlocked levels (bestLevel is " +
                                          std::to_string(out.bestLevel) + ")");
    if (!doc.HasMember("props")) return c.fail("props", "missing");
    const rapidjson::Value& props = doc["props"];
    if (!props.IsArray() || props.Size() != DataManager::PROP_COUNT)
        return c.fail("props", "must be a list of 12 stocks");
    for (rapidjson::SizeType i = 0; i < props.Size(); ++i) {
        const std::string field = "props[" + std::to_string(i) + "]";
        // The shared v is copied into props only after the check, so a stock outside 0 to
        // kMaxStock never reaches the result.
        if (!c.number(props[i], field, 0, kMaxStock, v)) return false;
        out.props[i] = static_cast<int>(v);
    }
    if (!c.boolean(doc, "sound", out.sound) || !c.boolean(doc, "music", out.music)) return false;
    // Optional: files exported before it was carried have none, and the switch is then left as it is.
    if (doc.HasMember("reduceMotion")) {
        // Read into a plain bool first, so the optional stays unset unless the field is there and
        // valid. importInto puts this switch into none of its files, so it reaches only a caller
        // of parse.
        bool on = false;
        if (!c.boolean(doc, "reduceMotion", on)) return false;
        out.reduceMotion = on;
    }
    // Optional too: without it the tips file is left as it is.
    if (doc.HasMember("tipsSeen")) {
        const rapidjson::Value& tips = doc["tipsSeen"];
        if (!tips.IsArray()) return c.fail("tipsSeen", "must be a list of tip ids");
        // The size is checked before the loop, so an endless list is refused without looking at
        // its ids.
        if (tips.Size() > SeenTips::kMaxIds)
            return c.fail("tipsSeen", "holds more than " + std::to_string(SeenTips::kMaxIds) + " tips");
        std::set<std::string> ids;
        for (rapidjson::SizeType i = 0; i < tips.Size(); ++i) {
            const std::string field = "tipsSeen[" + std::to_string(i) + "]";
            if (!tips[i].IsString()) return c.fail(field, "must be a tip id in quotes");
            // Built with its length, so an id with a NUL inside is checked as a whole and not just
            // up to that point.
            const std::string id(tips[i].GetString(), tips[i].GetStringLength());
            if (!SeenTips::isValidId(id)) return c.fail(field, "must be 1 to 32 of a-z, 0-9 and -, a letter first");
            if (!ids.insert(id).second) return c.fail(field, "\"" + id + "\" is listed twice");
        }
        out.tipsSeen = std::vector<std::string>(ids.begin(), ids.end());
    }
    // Optional as well: without it the daily file is left as it is. Each line is read as the daily file reads it.
    if (doc.HasMember("daily")) {
        const rapidjson::Value& daily = doc["daily"];
        if (!daily.IsArray()) return c.fail("daily", "must be a list of \"DATE STATE SCORE STARS SHOTS\" lines");
        // The lines are put back under a header to form a complete daily file, so
        // DailyRecord::parse can apply its own rules to them. importInto writes the same header,
        // and the two must stay alike.
        std::string text = "orbveil-daily 1\n";
        for (rapidjson::SizeType i = 0; i < daily.Size(); ++i) {
            if (!daily[i].IsString())
                return c.fail("daily[" + std::to_string(i) + "]", "must be a \"DATE STATE SCORE STARS SHOTS\" line");
            const std::string line(daily[i].GetString(), daily[i].GetStringLength());
            // A line break inside one entry would make it count as two lines of the daily file and
            // slip past the check of one result per entry.
            if (line.find('\n') != std::string::npos)
                return c.fail("daily[" + std::to_string(i) + "]", "must be one line");
            text += line + "\n";
        }
        std::map<int64_t, DailyResult> results;
        std::string why;
        if (!DailyRecord::parse(text, results, why)) return c.fail("daily", why);
        // The lines are taken from the parsed results and not from the input, so they are in the
        // order and spelling that DailyRecord itself writes.
        out.daily = dailyLines(results);
    }
    // This one is read straight into the result, as the field is 64 bits wide already and needs no
    // narrowing.
    if (!c.integer(doc, "lastGiftTime", 0, kMaxTime, out.lastGiftTime)) return false;
    if (!c.integer(doc, "giftCount", 0, kMaxGiftCount, v)) return false;
    out.giftCount = static_cast<int>(v);

    if (!doc.HasMember("levels")) return c.fail("levels", "missing");
    const rapidjson::Value& levels = doc["levels"];
    if (!levels.IsArray()) return c.fail("levels", "must be a list");
    if (levels.Size() > kLevels) return c.fail("levels", "holds more than 210 levels");
    // One flag per level, with level 1 at index 0, to find a level listed twice wherever its
    // entries stand in the list.
    bool seen[kLevels] = {};
    for (rapidjson::SizeType i = 0; i < levels.Size(); ++i) {
        const std::string path = "levels[" + std::to_string(i) + "].";
        const rapidjson::Value& e = levels[i];
        if (!e.IsObject()) return c.fail("levels[" + std::to_string(i) + "]", "must be an object");
        // Names are collected afresh for each entry, since every level has the same three fields
        // and only a repeat within one object is wrong.
        std::set<std::string> fields;
        for (rapidjson::SizeType m = 0; m < e.MemberCount(); ++m) {
            const auto& member = e.MemberBegin()[m];
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            if (name != "level" && name != "stars" && name != "score")
                return c.fail(path + shown(member.name), "not a field of a level");
            if (!fields.insert(name).second) return c.fail(path + name, "appears twice");
        }
        int64_t level = 0, stars = 0, score = 0;
        // The || stops at the first field that fails, so the message names that one and is not
        // overwritten by a later check.
        if (!c.integer(e, "level", 1, kLevels, level, path) || !c.integer(e, "stars", 0, 3, stars, path) ||
            !c.integer(e, "score", 0, kMaxScore, score, path))
            return false;
        // The level has passed its check for 1 to kLevels, so level - 1 is a valid index here and
        // in the arrays below.
        if (seen[level - 1]) return c.fail(path + "level", "level " + std::to_string(level) + " is listed twice");
        // Stars are only won on a level that was open to play.
        if (stars > 0 && level > out.bestLevel)
            return c.fail(path + "stars", "level " + std::to_string(level) + " has stars (" + std::to_string(stars) +
                                              ") but is not unlocked (bestLevel is " + std::to_string(out.bestLevel) +
                                              ")");
        seen[level - 1] = true;
        out.stars[level - 1] = static_cast<int>(stars);
        out.scores[level - 1] = static_cast<int>(score);
    }
    return true;
}

bool ProgressTransfer::importInto(const std::string& dir, const std::string& json, std::string& error,
                                  std::string& backup, const ImportStep& step) {
    backup.clear();
    // Everything is checked before anything is written.
    Progress p;
    if (!parse(json, p, error)) return false;
    if (!checkDirectory(dir, error)) return false;
    if (!olderThanThisGame(dir, error)) return false;
    std::vector<ImportStage::File> files, kept;
    // Every season document is written anew, not merged: a level the import does not list goes
    // back to no stars and no score.
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i)
        files.push_back({DataManager::seasonFileName(i), encodedDocument(i, p)});
    // Without tips in the import the file is not in the set at all, so the tips file in the folder
    // stays as it is. The daily file is handled the same way.
    if (p.tipsSeen) files.push_back({SeenTips::kFileName, SeenTips::format({p.tipsSeen->begin(), p.tipsSeen->end()})});
    if (p.daily) {
        std::string text = "orbveil-daily 1\n";
        for (const std::string& line : *p.daily) text += line + "\n";
        files.push_back({DailyRecord::kFileName, text});
    }

    // The files about to be replaced are kept, byte for byte, in a folder that arrives with the new set.
    std::error_code ec;
    for (const ImportStage::File& f : files) {
        const fs::path path = fs::path(dir) / f.name;
        // A file that is not there yet has nothing to keep, so it is missing from the backup as
        // well.
        if (!fs::exists(path, ec)) continue;
        // Binary mode keeps the copy exact, with no translation of line ends.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        if (in) bytes << in.rdbuf();
        // A folder of that name may open as a stream on some systems, hence the test for a regular
        // file. An empty file passes: copying nothing sets the fail bit on bytes, not on in.
        if (!in || in.bad() || !fs::is_regular_file(path, ec)) {
            error = path.string() + ": cannot be read to keep a copy; nothing was changed";
            return false;
        }
        kept.push_back({f.name, bytes.str()});
    }
    const std::string base = backupName();
    std::string name = base;
    // A name already taken gets a number from 2 up, as in "-2" and then "-3", so an earlier backup
    // is never chosen as the target.
    for (int n = 2; fs::exists(fs::path(dir) / name, ec); ++n) name = base + "-" + std::to_string(n);
    // Up to here the folder has only been read, so each earlier return leaves it unchanged. The
    // new files and the kept copies are handed over together, and the outcome of the commit is the
    // outcome of the import.
    return ImportStage::commit(dir, files, name, kept, error, backup, step);
}
