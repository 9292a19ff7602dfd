// SPDX-License-Identifier: MIT
#include "desktop/DesktopSettings.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>

namespace ov {
namespace fs = std::filesystem;

// Keeps the player's settings as a JSON object in memory next to the typed values read from it.
// Loading parses the file into `document_` and copies the known keys that pass their checks into
// `window_` and `reduceMotion_`; saving writes those values back into the same document, so keys
// this code doesn't know survive a round trip. The path comes from an absolute XDG_CONFIG_HOME,
// else from HOME, else it is empty, and with an empty path `load()` and `save()` return false
// without touching the disk.
std::string DesktopSettings::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return std::string(config) + "/orbveil/settings.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/orbveil/settings.json";
    return {};
}

DesktopSettings::DesktopSettings(std::string path) : path_(std::move(path)) { document_.SetObject(); }

std::string DesktopSettings::parse(const std::string& text, bool& unusable) {
    window_ = WindowPlacement{};
    reduceMotion_ = false;
    document_.SetObject();
    unusable = true;
    rapidjson::Document d;
    // rapidjson's default number parsing: its full-precision mode reads a long run of zeros ("0.000…0") with
    // undefined behaviour (a count of leading zeros of 0), found by the settings fuzzer.
    if (d.Parse(text.c_str(), text.size()).HasParseError())
        return std::string("is not JSON (") + rapidjson::GetParseError_En(d.GetParseError()) + " at byte " +
               std::to_string(d.GetErrorOffset()) + ")";
    if (!d.IsObject()) return "is not a JSON object";
    unusable = false;
    document_.Swap(d);
    // Each known key: taken when it has the right kind and range; else its default, noted once below.
    std::string wrong;
    auto note = [&wrong](const char* key) { wrong += wrong.empty() ? key : std::string(", ") + key; };
    // A number past the double range is read as infinity, which JSON cannot hold: a key holding one anywhere
    // in its value is dropped now, rather than cutting the next save short into a file that does not parse.
    std::string dropped;
    for (rapidjson::SizeType i = 0; i < document_.MemberCount();) {
        const auto& member = document_.MemberBegin()[i];
        if (writable(member.value)) {
            ++i;
            continue;
        }
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        dropped += dropped.empty() ? name : ", " + name;
        document_.EraseMember(document_.MemberBegin() + i);
    }
    auto integer = [&](const char* key, int lo, int hi, int& out) {
        if (!document_.HasMember(key)) return false;
        const auto& v = document_[key];
        if (!v.IsInt() || v.GetInt() < lo || v.GetInt() > hi) {
            note(key);
            return false;
        }
        out = v.GetInt();
        return true;
    };
    auto boolean = [&](const char* key, bool& out) {
        if (!document_.HasMember(key)) return;
        if (!document_[key].IsBool()) return note(key);
        out = document_[key].GetBool();
    };
    int w = 0, h = 0;
    const bool hasW = integer("windowWidth", kMinSide, kMaxSide, w),
               hasH = integer("windowHeight", kMinSide, kMaxSide, h);
    if (hasW && hasH) {
        window_.width = w;
        window_.height = h;
    }
    int x = 0, y = 0;
    const bool hasX = integer("windowX", -kMaxSide, kMaxSide, x), hasY = integer("windowY", -kMaxSide, kMaxSide, y);
    if (hasX && hasY) {
        window_.hasPosition = true;
        window_.x = x;
        window_.y = y;
    }
    boolean("fullscreen", window_.fullscreen);
    boolean("reduceMotion", reduceMotion_);
    std::string problem;
    if (!wrong.empty()) problem = "has bad values for " + wrong + "; their defaults are used";
    if (!dropped.empty())
        problem += (problem.empty() ? "" : "; it ") + std::string("has numbers too large to keep under ") + dropped +
                   "; those keys are dropped";
    return problem;
}

bool DesktopSettings::writable(const rapidjson::Value& value) {
    rapidjson::StringBuffer scratch;
    rapidjson::Writer<rapidjson::StringBuffer> writer(scratch);
    return value.Accept(writer);
}

bool DesktopSettings::loadText(const std::string& text) {
    bool unusable = false;
    const std::string problem = parse(text, unusable);
    if (problem.empty()) return true;
    logLine("Settings: %s %s%s", path_.empty() ? "the settings" : path_.c_str(), problem.c_str(),
            unusable ? "; the defaults are used" : "");
    return false;
}

// True only when the file was read and every known key in it was good. A missing file returns
// false without a log line, leaving the defaults.
bool DesktopSettings::load() {
    window_ = WindowPlacement{};
    reduceMotion_ = false;
    document_.SetObject();
    if (path_.empty()) return false;
    FileUtils& files = FileUtils::instance();
    std::string text, why;
    const FileUtils::ReadStatus status = files.readExisting(path_, text, why);
    if (status == FileUtils::ReadStatus::Missing) return false;
    // Starts true so that a file that cannot be read, which never reaches `parse()`, is set aside
    // like a broken one.
    bool unusable = true;
    const std::string problem =
        status == FileUtils::ReadStatus::Read ? parse(text, unusable) : "cannot be read (" + why + ")";
    if (problem.empty()) return true;
    // Only single values were bad: the good ones are in force and the file stays where it is.
    if (!unusable) {
        logLine("Settings: %s %s", path_.c_str(), problem.c_str());
        return false;
    }
    // The file is kept for the player to look at; the next save writes a good one.
    const std::string kept = path_ + ".bad";
    const bool keptAside = files.renameFile(path_, kept);
    logLine("Settings: %s %s; the defaults are used%s", path_.c_str(), problem.c_str(),
            keptAside ? (" (the file is kept as " + kept + ")").c_str() : "");
    return false;
}

// Changes `document_` itself as well as returning the text. Keys that are set move to the end,
// after the unknown ones.
std::string DesktopSettings::text() {
    auto& a = document_.GetAllocator();
    // A key the file held twice goes whole: what is written back is what is read back.
    auto drop = [&](const char* key) {
        while (document_.HasMember(key)) document_.EraseMember(key);  // the other keys keep their order
    };
    auto set = [&](const char* key, rapidjson::Value value) {
        drop(key);
        // The key is copied into the document's allocator, and AddMember moves `value` in.
        document_.AddMember(rapidjson::Value(key, a), value, a);
    };
    if (window_.width > 0 && window_.height > 0) {
        set("windowWidth", rapidjson::Value(window_.width));
        set("windowHeight", rapidjson::Value(window_.height));
    } else {
        // Without a size, a lone or rejected value left from the file goes too.
        drop("windowWidth");
        drop("windowHeight");
    }
    if (window_.hasPosition) {
        set("windowX", rapidjson::Value(window_.x));
        set("windowY", rapidjson::Value(window_.y));
    } else {
        drop("windowX");
        drop("windowY");
    }
    set("fullscreen", rapidjson::Value(window_.fullscreen));
    set("reduceMotion", rapidjson::Value(reduceMotion_));

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    document_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// False when there is no path, the folder cannot be made or the write fails; the values in memory
// stay as they are.
bool DesktopSettings::save() {
    if (path_.empty()) return false;
    const std::string out = text();
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    if (ec) {
        logLine("Settings: cannot make the folder of %s: %s", path_.c_str(), ec.message().c_str());
        return false;
    }
    return FileUtils::instance().writeStringAtomically(path_, out);
}

}  // namespace ov
