// SPDX-License-Identifier: MIT
#include "shell/DesktopHost.h"
#include "base/GameWide.h"

#include "persistence/GameClock.h"

#include "core/Log.h"
#include "scene/Director.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The longest loading time a QA file may ask for: an hour, in milliseconds.
constexpr int kMaxLoadingTime = 3600000;

// The methods a host activity offers, by name, with their JNI signatures.
const std::map<std::string, std::string>& hostMethods() {
    // Built on the first call and shared by reference afterwards. callStatic compares signatures
    // against it, and loadQaText accepts only these names under "missing". A method added here
    // without its own branch in callStatic answers 0.
    static const std::map<std::string, std::string> methods = {
        {"showAdvertise", "()V"},
        {"showBanner", "()V"},
        {"hideBanner", "()V"},
        {"rateGame", "()V"},
        {"getGiftCount", "()I"},
        {"showGift", "()V"},
        {"isShowCommunity", "()I"},
        {"goCommunity", "()V"},
        {"cppCallHasRewardsVideo", "()I"},
        {"cppcallShowRewardsVideo", "()V"},
        {"hasNativeAd", "()I"},
        {"showNativeAd", "(IIIIII)V"},
        {"closeNativeAd", "()V"},
        {"shareToFriends", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {"exitApp", "()V"},
        {"getLoadingTime", "()I"},
        {"showLoadingAdvertise", "()V"},
    };
    return methods;
}

}  // namespace

namespace {
std::string& qaPath() { return gameWide().qaDumpPath; }
}  // namespace

// Only stores the path in the game-wide state; createGameApplication reads the file when it sets
// up the host, so the path has to be set before that.
void DesktopHost::setQaFile(const std::string& path) { qaPath() = path; }

const std::string& DesktopHost::qaFile() { return qaPath(); }

bool DesktopHost::loadQaFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ov::logLine("QA file %s cannot be read; the desktop host keeps its defaults", path.c_str());
        return false;
    }
    std::stringstream text;
    // An empty file gives an empty string, which loadQaText turns down as a parse error.
    text << in.rdbuf();
    return loadQaText(text.str(), path);
}

// Starts from a copy of the current settings, so a key the text leaves out keeps its present
// value, and a key given twice takes the later one.
bool DesktopHost::loadQaText(const std::string& text, const std::string& source) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // Valid JSON of another shape, such as [1, 2], passes the parse check but has no members to
    // walk, so it is refused as well.
    if (doc.HasParseError() || !doc.IsObject()) {
        ov::logLine("QA file %s is not a JSON object (%s at offset %zu); the desktop host keeps its defaults",
                    source.c_str(),
                    doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "not an object",
                    doc.GetErrorOffset());
        return false;
    }
    // Checked whole before anything is applied, so that a bad file changes nothing.
    Settings next = settings_;
    // By index: rapidjson's iterator comparison is ambiguous under C++20's reversed operators.
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
        const auto& member = doc.MemberBegin()[i];
        std::string key = member.name.GetString();
        const rapidjson::Value& v = member.value;
        std::string problem;
        // For example, 1500 is kept, 4000000 is cut to 3600000, and -1 or 1500.0 is refused. A
        // number too large for an int fails IsInt, so it is refused rather than cut.
        if (key == "loadingTime") {
            // At most an hour: the loading screen's timer counts it in seconds of float.
            if (v.IsInt() && v.GetInt() >= 0)
                next.loadingTime = std::min(v.GetInt(), kMaxLoadingTime);
            else
                problem = "a whole number of milliseconds, 0 or more";
        } else if (key == "giftCount") {
            if (v.IsInt())
                next.giftCount = v.GetInt();
            else
                problem = "a whole number";
        } else if (key == "rewardsVideo") {
            if (v.IsBool())
                next.rewardsVideo = v.GetBool();
            else
                problem = "true or false";
        } else if (key == "clockOffset") {
            // Whole seconds in 64 bits: an offset may carry the clock past 2038.
            if (v.IsInt64())
                next.clockOffset = std::clamp<int64_t>(v.GetInt64(), -GameClock::MAX_OFFSET, GameClock::MAX_OFFSET);
            else
                problem = "a whole number of seconds";
        } else if (key == "banner") {
            if (v.IsBool())
                next.banner = v.GetBool();
            else
                problem = "true or false";
        } else if (key == "missing") {
            // The list replaces the earlier one instead of adding to it, so [] brings every method
            // back.
            next.missing.clear();
            if (!v.IsArray()) problem = "an array of host method names";
            // problem.empty() is tested before v.Size(), which RapidJSON allows only on an array;
            // it also ends the loop at the first bad name.
            for (rapidjson::SizeType m = 0; problem.empty() && m < v.Size(); ++m) {
                if (!v[m].IsString() || !hostMethods().count(v[m].GetString()))
                    problem = "an array of host method names";
                else
                    next.missing.insert(v[m].GetString());
            }
        } else {
            problem = "a known key (loadingTime, giftCount, rewardsVideo, clockOffset, missing, banner)";
        }
        if (!problem.empty()) {
            ov::logLine("QA file %s: \"%s\" must be %s; the desktop host keeps its defaults", source.c_str(),
                        key.c_str(), problem.c_str());
            return false;
        }
    }
    settings_ = std::move(next);
    // Read from settings_ because next has just been moved from. This runs even when the text has
    // no clockOffset, with the offset already held.
    GameClock::setOffset(settings_.clockOffset);
    return true;
}

HostAnswer DesktopHost::callStatic(const std::string& method, const std::string& signature,
                                   const std::vector<HostArg>& args) {
    (void)args;
    auto known = hostMethods().find(method);
    // An unknown name, a signature that differs from the table or a method listed as missing gets
    // the empty answer: getGiftCount asked for with "()V" fails because the table has "()I". The
    // end() test comes first, since known may not be dereferenced without it.
    if (known == hostMethods().end() || known->second != signature || settings_.missing.count(method)) return {};
    if (method == "getLoadingTime") return {true, settings_.loadingTime};
    if (method == "getGiftCount") return {true, settings_.giftCount};
    if (method == "cppCallHasRewardsVideo") return {true, settings_.rewardsVideo ? 1 : 0};
    // There is no return here: after end() the call falls through and is answered as found, with
    // 0.
    if (method == "exitApp") ov::Director::instance().end();
    // Advertisements, banners, the gift wall, sharing and the rating page have nothing to show on desktop.
    return {true, 0};
}
