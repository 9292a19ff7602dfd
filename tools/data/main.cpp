// SPDX-License-Identifier: MIT
// orbveil-data: the game's codec on the command line, readable views of level files and saved progress, and level
// codes.

#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DataManager.h"
#include "persistence/ImportStage.h"
#include "persistence/LevelCode.h"
#include "persistence/LevelData.h"
#include "persistence/ProgressTransfer.h"
#include "persistence/StringUtil.h"
#include "replay/Replay.h"

#include "cli/CommandLine.h"
#include "core/Log.h"
#include "desktop/DesktopSettings.h"
#include "files/DataDirectoryLock.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Said under the commands in --help.
const char* const kFooter =
    "Level grid: one line per row (odd rows shifted half a bubble right), one token per cell:\n"
    "  ..  empty      c1-c7 colour      C1-C7 colour with a candy      K1-K7 colour with a skull\n"
    "  TR transparent  RU rubber  S1 S2 S3 stone (intact, cracked, broken)  LI lightning  LF leaf\n"
    "  SU super  BO bomb  FI fire  CO colourful  CA candy bubble\n"
    "Colours are shown as the file stores them; the game rotates them by a random shift on every load.\n"
    "\n"
    "Exit status: 0 on success, 1 when the input cannot be read or is malformed, 2 on wrong usage.\n";

// Errors go to standard error under the tool's name, so standard output carries only results. The
// return value is the exit status, which lets a command end with "return failure(...)".
int failure(const std::string& message) {
    std::cerr << "orbveil-data: " << message << "\n";
    return 1;
}

// An empty path or "-" means standard input. False comes with error filled in; an empty input
// still counts as success and leaves out empty, so callers for which emptiness is a fault must
// test for it themselves.
bool readWhole(const std::string& path, std::string& out, std::string& error) {
    if (path.empty() || path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            error = "cannot read standard input";
            return false;
        }
        return true;
    }
    // The error_code overload does not throw. A status that cannot be determined passes both
    // checks below, and the open that follows then reports the reason.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Checked before opening because on some systems a directory opens like a file and only the
    // reading fails, which would look like an empty file.
    if (std::filesystem::is_directory(status)) {
        error = path + ": a directory, not a file";
        return false;
    }
    if (status.type() == std::filesystem::file_type::not_found) {
        error = path + ": no such file";
        return false;
    }
    // Binary mode keeps line breaks and every other byte as stored; the codec must see exactly
    // what is in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // For an empty file the insertion marks s as failed, but s.str() is then simply empty, which
    // is the result wanted.
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Writes the decoded bytes unchanged, with no line break added, so the output can be fed back to
// runEncode.
int runDecode(const std::string& file) {
    std::string text, error;
    if (!readWhole(file, text, error)) return failure(error);
    const std::string name = file.empty() || file == "-" ? "standard input" : file;
    // Has to come before decoding: decodeData reports a failure by an empty result, so an empty
    // input would otherwise be blamed on the encoding.
    if (text.empty()) return failure(name + ": empty, nothing to decode");
    const std::string bytes = StringUtil::decodeData(text);
    if (bytes.empty()) {
        std::string hint;
        // back() needs a non-empty text, which the check above guarantees. Only the last character
        // is looked at.
        if (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')
            hint = " (it ends with a line break or space; the game's files have none)";
        return failure(name + ": not in the game's encoding" + hint);
    }
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return std::cout.good() ? 0 : failure("cannot write standard output");
}

// Unlike runDecode, this accepts an empty input. No line break follows the output, because it
// would become part of a file written by redirection.
int runEncode(const std::string& file) {
    std::string text, error;
    if (!readWhole(file, text, error)) return failure(error);
    const std::string name = file.empty() || file == "-" ? "standard input" : file;
    // The text is handed over as a C string, which ends at the first NUL: "ab", NUL, "cd" would be
    // encoded as "ab" alone with no sign of the loss.
    if (text.find('\0') != std::string::npos)
        return failure(name + ": holds a NUL byte; the game's codec encodes texts only");
    const std::string encoded = StringUtil::encodeData(text.c_str());
    std::cout << encoded;
    return std::cout.good() ? 0 : failure("cannot write standard output");
}

// Turns a cell code into its two-character token; the fixed width keeps the grid's columns
// aligned. Codes 1-7, 8-14 and 15-21 are the same seven colours plain, with a candy and with a
// skull: 3 gives c3, 10 gives C3, 17 gives K3. From 22 on the table is used: 22 is TR, 31 is S2,
// 33 is CA.
std::string tokenFor(int code) {
    static const char* const specials[] = {"TR", "RU", "S1", "LI", "LF", "SU", "BO", "FI", "CO", "S2", "S3", "CA"};
    // This also guards the table lookup at the end. The table's twelve entries cover 22 to 33, so
    // a larger MAX_CODE needs new entries there.
    if (code <= 0 || code > LevelData::MAX_CODE) return "..";
    // Built by appending: g++ 12 at -O3 misreads "x" + std::to_string(n) as an overlapping copy.
    auto token = [](char prefix, int n) {
        std::string t(1, prefix);
        t += std::to_string(n);
        return t;
    };
    if (code <= 7) return token('c', code);
    if (code <= 14) return token('C', code - 7);
    if (code <= 21) return token('K', code - 14);
    return specials[code - 22];
}

// Accepts a whole decimal number from 1 to INT_MAX - 1 and leaves n untouched when it refuses.
// strtol skips leading blanks and takes a sign, so "+12" gives 12, while "12.b" stops at the dot
// and is refused.
bool parseLevelNumber(const std::string& text, int& n) {
    // strtol sets errno only on overflow and never clears it, so an old ERANGE would make a good
    // number look out of range.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < 1 || v > INT_MAX - 1) return false;
    n = static_cast<int>(v);
    return true;
}

// Reads one level file into its decoded text; false with `error` naming what is wrong with it.
bool readLevelText(const std::string& path, std::string& text, std::string& error) {
    std::string content;
    if (!readWhole(path, content, error)) return false;
    if (content.empty()) {
        error = path + ": empty file";
        return false;
    }
    // An empty result is the codec's sign of failure, so a true return promises the caller a text
    // that is not empty.
    text = StringUtil::decodeData(content);
    if (text.empty()) error = path + ": not in the game's encoding";
    return !text.empty();
}

// Prints one decoded level text; `title` names it on the first line ("level 12 (res/levelsout/12.b)"), `name`
// in the lines about the parts that do not fit.
int printLevel(const std::string& title, const std::string& text, const std::string& name) {
    // Collects what the parser logs, in order. An entry here does not stop the printing, but it
    // decides the exit status.
    std::vector<std::string> problems;
    // The sink is swapped only around the parse. The lambda refers to the local vector, so the
    // previous sink must be back before this function returns.
    ov::LogSink previous = ov::setLogSink([&](const std::string& line) { problems.push_back(line); });
    const LevelData level = LevelData::parse(text, 0, name);
    ov::setLogSink(previous);

    int bubbles = 0;
    for (const auto& row : level.cells)
        for (const LevelCell& c : row) bubbles += c.isBubble();
    // lowestRow is an index from 0, hence the + 1: a lowestRow of 8 is reported as 9 rows, and -1
    // would give 0 rows and no grid.
    std::cout << title << ": ";
    if (level.shots)
        std::cout << *level.shots << " shots";
    else
        std::cout << "no shot count";
    std::cout << ", " << bubbles << " bubbles, " << (level.lowestRow + 1) << " rows\n";
    for (int r = 0; r <= level.lowestRow; ++r) {
        char label[16];
        std::snprintf(label, sizeof label, "%3d ", r);
        // A cell takes four characters, a two-character token and a two-space gap, so two spaces
        // shift an odd row by half a bubble.
        std::cout << label << (r % 2 ? "  " : "");
        for (int k = 0; k < MAX_COLS; ++k) std::cout << (k ? "  " : "") << tokenFor(level.cells[r][k].code);
        std::cout << "\n";
    }
    // Printed after the grid and to standard error, so redirected output holds the grid alone. The
    // grid appears even for a faulty level, and the status of 1 tells scripts about it.
    for (const std::string& p : problems) std::cerr << "orbveil-data: " << p << "\n";
    return problems.empty() ? 0 : 1;
}

// Prints one level file; `title` names it on the first line ("level 12", or the file's own name).
int runLevelFile(const std::string& title, const std::string& path) {
    std::string text, error;
    if (!readLevelText(path, text, error)) return failure(error);
    return printLevel(title + " (" + path + ")", text, path);
}

// n counts from 1 as the player does, while fileNameForLevel counts from 0: level 12 is asked for
// as 11. Callers pass an n that parseLevelNumber accepted, so the index is never negative.
std::string packagedLevelPath(int n, const std::string& resDir) {
    return (std::filesystem::path(resDir) / LevelData::fileNameForLevel(n - 1)).string();
}

int runLevel(int n, const std::string& resDir) {
    return runLevelFile("level " + std::to_string(n), packagedLevelPath(n, resDir));
}

// Prints the daily puzzle of a date ("YYYY-MM-DD") as a packaged level is printed, with the tries it took.
int runDaily(const std::string& dateText) {
    // parse gives no value for a text it does not take as a date, so the puzzle is only built from
    // a date that passed.
    const std::optional<CalendarDate> date = CalendarDate::parse(dateText);
    if (!date) return failure("not a date as YYYY-MM-DD: " + dateText);
    const levels::DailyPuzzle puzzle = levels::dailyPuzzle(*date);
    const std::string title = "daily " + date->text() + " (field " + std::to_string(puzzle.tries) +
                              " of the day, draws " + std::to_string(puzzle.drawSeed) + ")";
    // The puzzle's bytes are in the same encoding as a level file, so they are decoded first. With
    // no path to name, the lines about problems carry the date instead.
    return printLevel(title, StringUtil::decodeData(puzzle.bytes), "daily " + date->text());
}

// Writes the level code of one level file.
int runLevelCode(const std::string& path) {
    std::string text, error;
    if (!readLevelText(path, text, error)) return failure(error);
    // The code is made from the decoded text, not from the file's bytes. An empty code means
    // failure, with the reason in error.
    const std::string code = LevelCode::encode(text, error);
    if (code.empty()) return failure(path + ": " + error);
    std::cout << code << "\n";
    return std::cout.good() ? 0 : failure("cannot write standard output");
}

// Prints the level a code holds, as a level file is printed; "-" reads the code from standard input.
int runLevelFromCode(const std::string& argument) {
    std::string code = argument, error;
    // The empty path makes readWhole take standard input, whose whole content, line breaks
    // included, replaces the argument as the code.
    if (argument == "-" && !readWhole("", code, error)) return failure(error);
    std::string text;
    // Success is judged by the returned fault, not by whether text is empty as with decodeData.
    if (LevelCode::decode(code, text, error) != LevelCode::Fault::NONE) return failure(error);
    return printLevel("level from code", text, "from the code");
}

// Opens a data directory as the game does: an import cut short is finished or thrown away first.
bool openDataDirectory(const std::string& dir, std::string& error) {
    // The check comes first because recovery may change files. That also means the commands that
    // only print, save and export, can modify the directory when an import was left unfinished.
    if (!ProgressTransfer::checkDirectory(dir, error)) return false;
    return ImportStage::recover(dir, error);
}

// Gives every document a value, saved or default, before anything is looked up, so the later part
// can index without checks. A damaged file does not stop the output: the JSON still comes out,
// with the file's state in it and an exit status of 1.
int runSave(const std::string& dir) {
    std::error_code ec;
    std::string problem;
    if (!openDataDirectory(dir, problem)) return failure(problem);

    rapidjson::Document out(rapidjson::kObjectType);
    auto& a = out.GetAllocator();
    rapidjson::Value files(rapidjson::kObjectType);
    // One document per file: the first PAGE_COUNT hold the levels page by page, and the one at
    // index PAGE_COUNT is the general document.
    rapidjson::Document docs[DataManager::DOCUMENT_COUNT];
    // found counts files whose content could be read, even if empty or malformed; unreadable
    // counts failed reads and malformed contents. A malformed file therefore counts in both.
    int found = 0, unreadable = 0;
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) {
        const std::string fileName = DataManager::seasonFileName(i);
        const std::string path = (std::filesystem::path(dir) / fileName).string();
        std::string content, error, status;
        if (!std::filesystem::exists(path, ec)) {
            status = "missing (defaults shown)";
        } else if (!readWhole(path, content, error)) {
            status = "unreadable (" + error + ")";
            ++unreadable;
        } else if (content.empty()) {
            ++found;
            status = "empty (defaults shown)";
        } else {
            ++found;
            std::string why;
            // Fills docs[i] on success; on failure the reason goes both into the JSON status and
            // to standard error.
            if (DataManager::readSavedDocument(i, content, docs[i], &why)) {
                status = "saved";
            } else {
                status = "unreadable (" + why + "), defaults shown";
                std::cerr << "orbveil-data: " << path << ": " << why << "\n";
                ++unreadable;
            }
        }
        // Every outcome but "saved" gets the defaults, including a failed parse. The lookups of
        // "coins", "st" and "sc" below rely on those members being there.
        if (status != "saved") DataManager::buildDefaultDocument(i, docs[i]);
        // Passing the allocator makes rapidjson copy both strings; without it the values would
        // point into locals that end with this pass of the loop.
        files.AddMember(rapidjson::Value(fileName.c_str(), a), rapidjson::Value(status.c_str(), a), a);
    }
    // Both counts are zero only when every file is missing. A directory with just one damaged file
    // still gets its report.
    if (found == 0 && unreadable == 0) return failure(dir + ": no saved progress here (no season0.b to season14.b)");

    // A deep copy made with out's allocator, because the value becomes part of out and docs has
    // allocators of its own. The extra member below is added to this copy only.
    rapidjson::Value general(docs[DataManager::PAGE_COUNT], a);
    const rapidjson::Value& coins = general["coins"];
    // The coin count is stored as a text in the game's encoding. It is copied and decoded before
    // the AddMember below, which may move the members that coins refers to.
    const std::string coinText = StringUtil::decodeData(std::string(coins.GetString(), coins.GetStringLength()));
    // strtoll gives 0 for a text without a leading number, so a coin text that fails to decode
    // shows as 0 beside the stored one.
    const long long coinValue = std::strtoll(coinText.c_str(), nullptr, 10);
    general.AddMember("coins_decoded", static_cast<int64_t>(coinValue), a);
    rapidjson::Value levels(rapidjson::kArrayType);
    // Only the levels with stars or a score: the other ones hold the defaults.
    for (int l = 0; l < DataManager::LEVEL_COUNT; ++l) {
        // Levels run on across the pages: the quotient picks the page and the remainder the entry.
        // If a page held 15 levels, l = 31 would be entry 1 of page 2.
        const rapidjson::Value& e = docs[l / DataManager::LEVELS_PER_PAGE][l % DataManager::LEVELS_PER_PAGE];
        if (e["st"].GetInt() == 0 && e["sc"].GetInt() == 0) continue;
        rapidjson::Value entry(rapidjson::kObjectType);
        // l counts from 0, the printed number from 1 as on the command line.
        entry.AddMember("level", l + 1, a);
        entry.AddMember("st", e["st"].GetInt(), a);
        entry.AddMember("sc", e["sc"].GetInt(), a);
        levels.PushBack(entry, a);
    }
    // AddMember moves its value: files, general and levels are null afterwards and must be
    // complete by now. The order of these calls is the order in the output.
    out.AddMember("files", files, a);
    out.AddMember("general", general, a);
    out.AddMember("levels_played", levels, a);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    out.Accept(writer);
    std::cout << buffer.GetString() << "\n";
    return unreadable ? 1 : 0;
}

// Nothing reaches standard output until the whole directory has been read, so a failed export
// leaves no half-written JSON behind a redirection.
int runExport(const std::string& dir) {
    Progress p;
    std::string error;
    if (!openDataDirectory(dir, error) || !ProgressTransfer::readDirectory(dir, p, error)) return failure(error);
    // The player's switches go with the progress; the window's place and size stay with this machine.
    ov::DesktopSettings settings(ov::DesktopSettings::defaultPath());
    // If the settings cannot be loaded, the export goes on without taking the switch from them.
    if (settings.load()) p.reduceMotion = settings.reduceMotion();
    std::cout << ProgressTransfer::toJson(p);
    return std::cout.good() ? 0 : failure("cannot write standard output");
}

// The order protects the saved files: the input is read and checked in full, then the lock is
// taken, and only then is the directory opened and written. A failure up to the lock leaves
// existing saves as they were.
int runImport(const std::string& dir) {
    std::string json, error, backup;
    // The directory first: a mistyped one is the fault then, whatever standard input holds.
    std::error_code ec;
    // For an existing directory the second test is skipped, since openDataDirectory may finish an
    // old import and that must wait for the lock. For any other path it is called for its error
    // message.
    if (!std::filesystem::is_directory(dir, ec) && !openDataDirectory(dir, error)) return failure(error);
    if (!readWhole("", json, error)) return failure(error);
    Progress checked;
    // A trial parse: importInto gets the JSON text again, and checked is used later only for the
    // reduced-motion switch.
    if (!ProgressTransfer::parse(json, checked, error))
        return failure("standard input: " + error + "; nothing was changed");
    // The game holds the directory's lock while it runs: its next save would write its own progress over this.
    // Taken before anything in the directory is touched (opening it finishes an import that was stopped).
    ov::DataDirectoryLock lock;
    // The lock object lives until this function returns, so it covers the recovery, the import and
    // the settings. Only Held goes on; the other two results leave here.
    switch (lock.acquire(dir, error)) {
    case ov::DataDirectoryLock::Result::Busy:
        return failure(dir +
                       ": the game is running on this directory; nothing was imported: quit the game, "
                       "then import again");
    case ov::DataDirectoryLock::Result::Failed: return failure(dir + ": " + error + "; nothing was imported");
    case ov::DataDirectoryLock::Result::Held: break;
    }
    // Now under the lock, an earlier import that was cut short is settled before the new one
    // starts.
    if (!openDataDirectory(dir, error)) return failure(error);
    if (!ProgressTransfer::importInto(dir, json, error, backup)) return failure(error);
    std::cerr << "orbveil-data: progress imported into " << dir;
    if (!backup.empty()) std::cerr << "; the files it replaced are in " << backup;
    std::cerr << "\n";
    // An import file without the switch leaves this machine's setting alone.
    if (checked.reduceMotion) {
        // Kept in this machine's settings file, beside the window's place, which stays as it is.
        ov::DesktopSettings settings(ov::DesktopSettings::defaultPath());
        // Loading first lets save() write back the other settings along with the changed one. The
        // result is not checked, so a missing settings file does not stop the import.
        settings.load();
        settings.setReduceMotion(*checked.reduceMotion);
        // An empty path is tested first, so save() is not tried without a file to write. The
        // progress is not rolled back on failure: the status is 1, and the message says what was
        // kept.
        if (settings.path().empty() || !settings.save())
            return failure("the reduced-motion switch could not be written to the settings file " +
                           (settings.path().empty() ? std::string("(no HOME or XDG_CONFIG_HOME)") : settings.path()) +
                           "; the progress itself was imported");
    }
    return 0;
}

// Prints a summary only for a replay that parse accepts; nothing is played back here.
int runReplay(const std::string& path) {
    std::string text, error;
    if (!readWhole(path, text, error)) return failure(error);
    Replay r;
    if (!Replay::parse(text, r, error)) return failure(path + ": " + error);
    int touches = 0, keys = 0, host = 0, hints = 0;
    for (const ReplayEvent& e : r.events) {
        // Each comparison adds 0 or 1. Only phase 0 of a touch and phase 1 of a key are counted,
        // so the other events of the same touch or key press do not raise the number.
        touches += e.kind == ReplayEvent::TOUCH && e.phase == 0;
        keys += e.kind == ReplayEvent::KEY && e.phase == 1;
        host += e.kind == ReplayEvent::HOST;
        hints += e.kind == ReplayEvent::HINT;
    }
    // Shared by the three lines below. snprintf cuts a longer text to 255 characters instead of
    // writing past the end.
    char line[256];
    const std::string what = r.daily ? "daily " + r.daily->text() : "level " + std::to_string(r.level);
    // Seconds are worked out at 60 frames each: 900 frames print as 15.0 s.
    std::snprintf(line, sizeof line, "%s: %s, score %d, %d shots left, %u frames (%.1f s)\n", what.c_str(),
                  r.outcome.result.c_str(), r.outcome.score, r.outcome.shots, r.outcome.frame, r.outcome.frame / 60.0);
    std::cout << line;
    if (hints > 0) std::cout << "hints shown: " << hints << "\n";
    std::snprintf(line, sizeof line, "input: %d touches, %d key presses, %d host calls; %zu events in all\n", touches,
                  keys, host, r.events.size());
    std::cout << line;
    std::snprintf(line, sizeof line,
                  "recorded by version %s (format %d); level file hash %08x; started with %d coins\n",
                  r.gameVersion.c_str(), r.formatVersion, r.levelHash, r.start.coins);
    std::cout << line;
    return 0;
}

}  // namespace

// The tool itself; main only catches what nothing below expects (a failed allocation, a file system error).
int runDataTool(int argc, char** argv) {
    ov::cli::CommandLine line("orbveil-data",
                              "orbveil-data: the game's codec on the command line, and readable views "
                              "of level files and saved progress");
    CLI::App& app = line.app();
    std::string resDir = "res";
    app.add_option("--res", resDir, "with level N: the folder holding levelsout/ (default ./res)")
        ->type_name("DIR")
        ->check(ov::cli::nonEmpty());
    // All commands bind their arguments to this one vector, which works because only the first
    // command named is carried out.
    std::vector<std::string> words;  // the command's own arguments
    std::vector<std::string> stray;  // a first word that is no command
    // Takes a first word that matches no command, so it can be named in the error below. The empty
    // group keeps it out of --help.
    app.add_option("COMMAND", stray)->group("");
    auto addCommand = [&](const char* name, const std::string& help) {
        CLI::App* c = app.add_subcommand(name, help);
        c->fallthrough();  // --res and --help may follow the command too
        c->add_option("ARGS", words)->group("");
    };
    addCommand("decode",
               "[FILE]  decode FILE (or standard input, also with FILE \"-\") with the game's codec and write "
               "the decoded bytes to standard output");
    addCommand("encode",
               "[FILE]  encode FILE (or standard input) with the game's codec; the output has no line break, so "
               "it can be redirected straight into a level or save file");
    addCommand("level",
               "N|FILE  print level N (as the player counts, 1 to 210) from DIR/levelsout/N.b (--res DIR, "
               "default ./res) as a grid with its shot count, or the same for one level file (anything that is "
               "not a whole number is a file; ./12 names a file 12)");
    addCommand("daily",
               "YYYY-MM-DD  print that date's daily puzzle as \"level\" prints a packaged one: the same field and "
               "draws every player meets on that date");
    addCommand("level-code",
               "N|FILE  print the level code of level N (as \"level\" takes it, --res DIR) or of one level file: "
               "a short text to pass the level on");
    addCommand("level-from-code",
               "CODE  print the level a level code holds, as \"level\" prints one (CODE \"-\": read it from "
               "standard input); a code that is cut short, damaged or newer than this game is refused");
    addCommand("save",
               "DIR  print the saved progress in DIR (season0.b to season14.b) as JSON: each file's state, the "
               "general document and every level with stars or a score");
    addCommand("export",
               "DIR  write all of the progress saved in DIR as one JSON file (docs/desktop.md) to standard "
               "output: orbveil-data export DIR > progress.json");
    addCommand("import",
               "DIR  read such a file from standard input, check all of it, keep the files it replaces in "
               "DIR/backup-DATE-TIME/ and write the new ones: orbveil-data import DIR < progress.json");
    addCommand("replay",
               "FILE  summarise a replay file (DATA_DIR/replays/): level, result, score, shots left, length and "
               "input; a file that is broken or was edited is refused");
    app.footer(kFooter);
    // Any value but kGoOn is already the final exit status, and the parsed values below are not
    // used then.
    if (const int code = line.run(argc, argv); code != ov::cli::kGoOn) return code;
    auto usageError = [&line](const std::string& message) { return line.fail(ov::cli::kBadCommandLine, message); };
    // Tested before the missing command: "orbveil-data foo" selects no command either, but should
    // be told that foo is unknown.
    if (!stray.empty()) return usageError("unknown command " + stray.front());
    if (app.get_subcommands().empty()) return usageError("no command given");
    const std::string command = app.get_subcommands().front()->get_name();
    // args[0] is the command itself, so in the checks below a size of 2 means exactly one
    // argument.
    std::vector<std::string> args{command};
    args.insert(args.end(), words.begin(), words.end());
    if (command == "decode" || command == "encode") {
        if (args.size() > 2) return usageError(command + " takes at most one file");
        const std::string file = args.size() == 2 ? args[1] : "";
        return command == "decode" ? runDecode(file) : runEncode(file);
    }
    if (command == "level" || command == "level-code") {
        int n = 0;
        if (args.size() != 2) return usageError(command + " needs one level number or one level file");
        const std::string& a = args[1];
        // "12" is a level and "12.b" a file. "0", "-3" and a lone "-" consist only of signs and
        // digits yet are no valid number, so they end as usage errors; "./12" has other characters
        // and is a file.
        const bool number = parseLevelNumber(a, n);
        // A number out of range is a mistyped level, not a file name.
        if (!number && !a.empty() && a.find_first_not_of("+-0123456789") == std::string::npos)
            return usageError("level number must be a whole number from 1: " + a);
        if (command == "level-code") return runLevelCode(number ? packagedLevelPath(n, resDir) : a);
        if (number) return runLevel(n, resDir);
        return runLevelFile("level file " + std::filesystem::path(a).filename().string(), a);
    }
    // Each of these takes exactly one argument: none is a missing one, more are too many.
    auto oneArgument = [&](const std::string& what) {
        // Called only when the size is not 2, so it is either 1 or at least 3. "save a b" has size
        // 3 and is told "not 2".
        if (args.size() == 1) return command + " needs " + what;
        return command + " takes one argument, " + what + ", not " + std::to_string(args.size() - 1);
    };
    if (command == "export" || command == "import") {
        if (args.size() != 2) return usageError(oneArgument("the directory of the saved files"));
        return command == "export" ? runExport(args[1]) : runImport(args[1]);
    }
    if (command == "daily") {
        if (args.size() != 2) return usageError(oneArgument("one date as YYYY-MM-DD"));
        return runDaily(args[1]);
    }
    if (command == "level-from-code") {
        if (args.size() != 2) return usageError(oneArgument("one level code"));
        return runLevelFromCode(args[1]);
    }
    if (command == "replay") {
        if (args.size() != 2) return usageError(oneArgument("one replay file"));
        return runReplay(args[1]);
    }
    // Only "save" is left at this point. A newly added command needs its own branch above, or it
    // would be run as a save.
    if (args.size() != 2) return usageError(oneArgument("the directory of the saved files"));
    return runSave(args[1]);
}

// Turns an exception into a message and status 1; uncaught, it would end the process abnormally
// without the tool's own message.
int main(int argc, char** argv) {
    try {
        return runDataTool(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "orbveil-data: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "orbveil-data: an unexpected error\n";
    }
    return 1;
}
