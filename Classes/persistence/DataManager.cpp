// SPDX-License-Identifier: MIT
#include "persistence/DataManager.h"
#include "base/GameWide.h"

#include "persistence/ImportStage.h"
#include "persistence/LevelData.h"
#include "persistence/PastedLevel.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/SpriteFrame.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char* kCoins = "coins";
constexpr const char* kCurrentLevel = "current_level";
constexpr const char* kBestLevel = "best_level";
constexpr const char* kLastGetCoinsTime = "last_getcoins_time";
constexpr const char* kTodayGetCoinsCount = "today_getcoins_count";
constexpr const char* kSound = "sound";
constexpr const char* kMusic = "music";
constexpr const char* kProp = "prop";
constexpr const char* kStars = "st";
constexpr const char* kScore = "sc";
constexpr int kMaxStars = 3;
// Ranges every loaded number is brought into, far beyond what play produces, so that no sum on them can wrap.
constexpr int64_t kLatestClaimTime = 253402300799;  // 9999-12-31 23:59:59 UTC
constexpr int kMaxScore = 999999999;
constexpr int kMaxPropStock = 999999;
constexpr int kMaxGiftCount = 999999;

bool isLevel(int level) { return level >= 0 && level < DataManager::LEVEL_COUNT; }

// Finds a member of the given name; nullptr when absent or when `object` is not an object.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // HasMember rather than an iterator test: comparing the library's member iterators is ambiguous under C++20.
    if (!object.IsObject() || !object.HasMember(name)) return nullptr;
    return &object[name];
}

const rapidjson::Value* intMember(const rapidjson::Value& object, const char* name, int lo, int hi) {
    const rapidjson::Value* v = member(object, name);
    if (!v || !v->IsInt() || v->GetInt() < lo || v->GetInt() > hi) return nullptr;
    return v;
}

// Reads a decimal number the way the game always has (leading blanks, sign, digits), clamped to int.
int decimalToInt(const std::string& text) {
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

void addPageEntry(rapidjson::Value& array, int stars, int score, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember(rapidjson::StringRef(kStars), rapidjson::Value(stars), a);
    entry.AddMember(rapidjson::StringRef(kScore), rapidjson::Value(score), a);
    array.PushBack(entry, a);
}
}  // namespace

DataManager* DataManager::getInstance() {
    std::shared_ptr<DataManager>& shared = gameWide().data;
    if (!shared) {
        shared = std::shared_ptr<DataManager>(new DataManager(), [](DataManager* d) { delete d; });
        shared->loadData();
        shared->loadResource();
    }
    return shared.get();
}

DataManager* DataManager::existingInstance() { return gameWide().data.get(); }

void DataManager::resetForTests() {
    gameWide().data.reset();
    gameWide().seenTipsRead = false;  // the seen tips and the daily results are read again with the progress
    gameWide().daily.reset();
}

DataManager::DataManager() = default;

DataManager::~DataManager() = default;

std::string DataManager::seasonFileName(int index) { return "season" + std::to_string(index) + ".b"; }

void DataManager::buildDefaultDocument(int index, rapidjson::Document& doc) {
    auto& a = doc.GetAllocator();
    if (index == PAGE_COUNT) {
        doc.SetObject();
        const std::string zero = StringUtil::encodeData("0");
        doc.AddMember(rapidjson::StringRef(kCoins),
                      rapidjson::Value(zero.c_str(), static_cast<rapidjson::SizeType>(zero.size()), a), a);
        doc.AddMember(rapidjson::StringRef(kCurrentLevel), rapidjson::Value(0), a);
        doc.AddMember(rapidjson::StringRef(kBestLevel), rapidjson::Value(0), a);
        doc.AddMember(rapidjson::StringRef(kLastGetCoinsTime), rapidjson::Value(static_cast<int64_t>(0)), a);
        doc.AddMember(rapidjson::StringRef(kTodayGetCoinsCount), rapidjson::Value(0), a);
        doc.AddMember(rapidjson::StringRef(kSound), rapidjson::Value(true), a);
        doc.AddMember(rapidjson::StringRef(kMusic), rapidjson::Value(true), a);
        rapidjson::Value props(rapidjson::kArrayType);
        for (int i = 0; i < PROP_COUNT; ++i) props.PushBack(0, a);
        doc.AddMember(rapidjson::StringRef(kProp), props, a);
        return;
    }
    doc.SetArray();
    for (int k = 0; k < LEVELS_PER_PAGE; ++k) addPageEntry(doc, 0, 0, a);
}

bool DataManager::readSavedDocument(int index, const std::string& fileText, rapidjson::Document& doc,
                                    std::string* why) {
    if (index < 0 || index >= DOCUMENT_COUNT) return fail(why, "no such document");
    const std::string json = StringUtil::decodeData(fileText);
    if (json.empty()) return fail(why, "not in the game's encoding");
    rapidjson::Document parsed;
    // Iterative parsing: a hostile file of deeply nested brackets must not exhaust the stack.
    parsed.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (parsed.HasParseError()) return fail(why, rapidjson::GetParseError_En(parsed.GetParseError()));

    // The document is rebuilt from the checked values, so what is kept always has the saved member order.
    auto& a = doc.GetAllocator();
    if (index == PAGE_COUNT) {
        const rapidjson::Value* coins = member(parsed, kCoins);
        const rapidjson::Value* current = intMember(parsed, kCurrentLevel, 0, LEVEL_COUNT - 1);
        // 210 once the last level has been won: every level is unlocked.
        const rapidjson::Value* best = intMember(parsed, kBestLevel, 0, LEVEL_COUNT);
        const rapidjson::Value* last = member(parsed, kLastGetCoinsTime);
        const rapidjson::Value* today = member(parsed, kTodayGetCoinsCount);
        const rapidjson::Value* sound = member(parsed, kSound);
        const rapidjson::Value* music = member(parsed, kMusic);
        const rapidjson::Value* props = member(parsed, kProp);
        if (!parsed.IsObject()) return fail(why, "not a JSON object");
        if (!coins || !coins->IsString()) return fail(why, "\"coins\" missing or not a string");
        if (!current) return fail(why, "\"current_level\" missing or not a level");
        if (!best) return fail(why, "\"best_level\" missing or not a level");
        if (!last || !last->IsInt64()) return fail(why, "\"last_getcoins_time\" missing or not an integer");
        if (!today || !today->IsInt()) return fail(why, "\"today_getcoins_count\" missing or not an integer");
        if (!sound || !sound->IsBool()) return fail(why, "\"sound\" missing or not a boolean");
        if (!music || !music->IsBool()) return fail(why, "\"music\" missing or not a boolean");
        if (!props || !props->IsArray() || props->Size() != PROP_COUNT)
            return fail(why, "\"prop\" missing or not 12 stocks");
        for (const auto& p : props->GetArray())
            if (!p.IsInt()) return fail(why, "\"prop\" holds something other than integers");

        doc.SetObject();
        doc.AddMember(rapidjson::StringRef(kCoins), rapidjson::Value(coins->GetString(), coins->GetStringLength(), a),
                      a);
        doc.AddMember(rapidjson::StringRef(kCurrentLevel), rapidjson::Value(current->GetInt()), a);
        doc.AddMember(rapidjson::StringRef(kBestLevel), rapidjson::Value(best->GetInt()), a);
        doc.AddMember(rapidjson::StringRef(kLastGetCoinsTime),
                      rapidjson::Value(std::clamp<int64_t>(last->GetInt64(), 0, kLatestClaimTime)), a);
        doc.AddMember(rapidjson::StringRef(kTodayGetCoinsCount),
                      rapidjson::Value(std::clamp(today->GetInt(), 0, kMaxGiftCount)), a);
        doc.AddMember(rapidjson::StringRef(kSound), rapidjson::Value(sound->GetBool()), a);
        doc.AddMember(rapidjson::StringRef(kMusic), rapidjson::Value(music->GetBool()), a);
        rapidjson::Value stock(rapidjson::kArrayType);
        for (const auto& p : props->GetArray()) stock.PushBack(std::clamp(p.GetInt(), 0, kMaxPropStock), a);
        doc.AddMember(rapidjson::StringRef(kProp), stock, a);
        return true;
    }

    if (!parsed.IsArray() || parsed.Size() != LEVELS_PER_PAGE) return fail(why, "not an array of 15 levels");
    for (const auto& entry : parsed.GetArray()) {
        if (!intMember(entry, kStars, 0, kMaxStars)) return fail(why, "a level without stars 0 to 3 in \"st\"");
        if (!intMember(entry, kScore, INT_MIN, INT_MAX)) return fail(why, "a level without an integer \"sc\"");
    }
    doc.SetArray();
    for (const auto& entry : parsed.GetArray())
        addPageEntry(doc, entry[kStars].GetInt(), std::clamp(entry[kScore].GetInt(), 0, kMaxScore), a);
    return true;
}

std::string DataManager::toCompactJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void DataManager::putWritablePathFirst() {
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string writable = files.writablePath();
    std::vector<std::string> paths = files.searchPaths();
    if (paths.empty() || paths.front() != writable) {
        paths.erase(std::remove(paths.begin(), paths.end(), writable), paths.end());
        paths.insert(paths.begin(), writable);
        files.setSearchPaths(paths);
    }
    files.purgeCache();
}

namespace {
std::string inDirectory(const std::string& dir, const char* name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}
}  // namespace

int DataManager::savedVersion(const std::string& dir) {
    const std::string path = inDirectory(dir, saveVersionFileName());
    std::string text, why;
    if (ov::FileUtils::instance().readExisting(path, text, why) == ov::FileUtils::ReadStatus::Missing) return 1;
    // One whole number from 1, with or without a line end; anything else is not a version this game can trust.
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const std::string rest = text.substr(digits);
    if (!why.empty() || digits == 0 || text[0] == '0' || !(rest.empty() || rest == "\n")) {
        ov::logLine("DataManager: %s does not hold a version (%s); the saves are read as unversioned ones",
                    path.c_str(), why.empty() ? "not a whole number" : why.c_str());
        return 1;
    }
    return digits > 9 ? INT_MAX : std::atoi(text.substr(0, digits).c_str());
}

std::string DataManager::newerSaveMessage(const std::string& dir) {
    const int version = savedVersion(dir);
    if (version <= SAVE_VERSION) return "";
    return "The progress in " + dir + " was saved by a newer version of Orbveil (saves version " +
           std::to_string(version) + ", this one reads up to " + std::to_string(SAVE_VERSION) +
           "); it is left as it is. Update the game to play on with it.";
}

void DataManager::loadData() {
    putWritablePathFirst();
    gameWide().seenTipsRead = false;  // the tips seen belong to the progress read here
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string dir = files.writablePath();
    // An import cut short is finished when it had made its new set current, and thrown away when it had not, so
    // the files read here are one whole set.
    std::string unfinished;
    if (!ImportStage::recover(dir, unfinished)) ov::logLine("DataManager: %s", unfinished.c_str());
    // Saves of a newer game are neither read nor written: this game could drop what it does not know of.
    const std::string newer = newerSaveMessage(dir);
    fromNewerGame_ = !newer.empty();
    versionWritten_ = false;
    if (fromNewerGame_) {
        ov::logLine("DataManager: %s", newer.c_str());
        for (int i = 0; i <= bigLevelNumber_; ++i) {
            rapidjson::Document doc;
            buildDefaultDocument(i, doc);
            documents_[i].Swap(doc);
            dirty_[i] = false;
            held_[i] = true;
        }
        currentLevel_ = -1;
        selectedBigLevel_ = -1;
        return;
    }
    for (int i = 0; i <= bigLevelNumber_; ++i) {
        const std::string path = dir + seasonFileName(i);
        // A temporary file left by a save that was cut short is never the saved progress: the rename makes it so.
        if (files.removeFile(path + ".tmp"))
            ov::logLine("DataManager: removed %s.tmp left by an interrupted save", path.c_str());
        std::string text;
        std::string why;
        const ov::FileUtils::ReadStatus status = files.readExisting(path, text, why);
        if (status == ov::FileUtils::ReadStatus::Read && text.empty()) why = "an empty file";
        rapidjson::Document doc;
        held_[i] = false;
        if (status == ov::FileUtils::ReadStatus::Missing) {
            buildDefaultDocument(i, doc);
        } else if (!why.empty()) {
            // There but not readable now (no permission, a directory, an empty file, a read error): it may hold
            // the player's progress, so it is left as it is and never written over in this run.
            const std::string kept = path + ".bad";
            const bool copied = files.keepCopy(path, kept);
            const std::string copy = copied                    ? "a copy is kept as " + kept
                                     : files.isFileExist(kept) ? "an earlier copy is kept as " + kept
                                                               : std::string("no copy could be made");
            ov::logLine("DataManager: cannot read %s (%s); %s, using the defaults and not saving it in this run",
                        path.c_str(), why.c_str(), copy.c_str());
            buildDefaultDocument(i, doc);
            held_[i] = true;
        } else if (!readSavedDocument(i, text, doc, &why)) {
            // Keep what may be the player's progress beside the default instead of overwriting it later.
            const std::string kept = path + ".bad";
            const bool moved = files.renameFile(path, kept);
            ov::logLine("DataManager: %s is unreadable (%s); %s, using the defaults", path.c_str(), why.c_str(),
                        moved ? ("kept as " + kept).c_str() : "could not rename it");
            rapidjson::Document fresh;
            buildDefaultDocument(i, fresh);
            doc.Swap(fresh);
        }
        documents_[i].Swap(doc);
        dirty_[i] = false;
    }
    // The cached level belongs to the documents just read.
    currentLevel_ = -1;
    selectedBigLevel_ = -1;
}

void DataManager::saveChanges() {
    DataManager* data = existingInstance();
    if (!data || data->changes_ == data->savedChanges_) return;
    data->saveData();
}

void DataManager::saveData() {
    savedChanges_ = changes_;
    ov::FileUtils& files = ov::FileUtils::instance();
    std::string dir;
    for (int i = 0; i <= bigLevelNumber_; ++i) {
        if (!dirty_[i] || held_[i]) continue;
        if (dir.empty()) dir = files.writablePath();
        // The version goes first, so that no document of a later version is ever found without it.
        if (SAVE_VERSION > 1 && !versionWritten_) {
            versionWritten_ = files.writeStringAtomically(inDirectory(dir, saveVersionFileName()),
                                                          std::to_string(SAVE_VERSION) + "\n");
            if (!versionWritten_) ov::logLine("DataManager: could not write the saves' version in %s", dir.c_str());
        }
        const std::string path = dir + seasonFileName(i);
        const std::string json = toCompactJson(documents_[i]);
        // Through a temporary file and a rename: an interrupted write leaves the previous save whole.
        if (files.writeStringAtomically(path, StringUtil::encodeData(json.c_str()))) {
            dirty_[i] = false;
        } else {
            ov::logLine("DataManager: could not write %s; its changes are kept for the next save", path.c_str());
        }
    }
}

rapidjson::Value* DataManager::levelEntry(int level) {
    if (!isLevel(level)) {
        ov::logLine("DataManager: level %d is outside 0 to %d", level, LEVEL_COUNT - 1);
        return nullptr;
    }
    return &documents_[level / LEVELS_PER_PAGE][static_cast<rapidjson::SizeType>(level % LEVELS_PER_PAGE)];
}

int DataManager::getStarByLevel(int level) {
    rapidjson::Value* e = levelEntry(level);
    return e ? (*e)[kStars].GetInt() : 0;
}

void DataManager::setStarByLevel(int level, int stars) {
    rapidjson::Value* e = levelEntry(level);
    if (!e) return;
    // The loader refuses other values, so they are never written.
    if (stars < 0 || stars > kMaxStars) {
        ov::logLine("DataManager: %d stars for level %d is outside 0 to %d; not stored", stars, level, kMaxStars);
        return;
    }
    (*e)[kStars].SetInt(stars);
    markDirty(level / LEVELS_PER_PAGE);
}

int DataManager::getScoreByLevel(int level) {
    rapidjson::Value* e = levelEntry(level);
    return e ? (*e)[kScore].GetInt() : 0;
}

void DataManager::setScoreByLevel(int level, int score) {
    rapidjson::Value* e = levelEntry(level);
    if (!e) return;
    (*e)[kScore].SetInt(score);
    markDirty(level / LEVELS_PER_PAGE);
}

int DataManager::getMyCoins() {
    const rapidjson::Value& coins = general()[kCoins];
    // Brought into the range a balance can have, so that sums and price checks on it never wrap.
    return std::clamp(decimalToInt(StringUtil::decodeData(std::string(coins.GetString(), coins.GetStringLength()))),
                      -MAX_COINS, MAX_COINS);
}

void DataManager::setMyCoins(int coins) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", std::min(coins, MAX_COINS));
    const std::string encoded = StringUtil::encodeData(text);
    general()[kCoins].SetString(encoded.c_str(), static_cast<rapidjson::SizeType>(encoded.size()),
                                documents_[bigLevelNumber_].GetAllocator());
    markGeneralDirty();
}

void DataManager::addCoins(int delta) {
    // Summed in 64 bits: a large grant on a full balance must cap, not wrap around.
    const long long sum = static_cast<long long>(getMyCoins()) + delta;
    setMyCoins(static_cast<int>(std::clamp<long long>(sum, INT_MIN, MAX_COINS)));
}

int DataManager::getCurrentLevel() {
    if (currentLevel_ == -1) {
        currentLevel_ = general()[kCurrentLevel].GetInt();
        selectedBigLevel_ = currentLevel_ / LEVELS_PER_PAGE;
    }
    return currentLevel_;
}

void DataManager::setCurrentLevel(int level) {
    // A level the loader would refuse is not stored: it would cost the player the whole general file.
    if (!isLevel(level)) {
        ov::logLine("DataManager: current level %d is outside 0 to %d; not stored", level, LEVEL_COUNT - 1);
        return;
    }
    general()[kCurrentLevel].SetInt(level);
    currentLevel_ = level;
    selectedBigLevel_ = level / LEVELS_PER_PAGE;
    markGeneralDirty();
}

int DataManager::getBestLevel() { return general()[kBestLevel].GetInt(); }

void DataManager::setBestLevel(int level) {
    // One past the last level is the best level after the last one has been won.
    if (!isLevel(level) && level != LEVEL_COUNT) {
        ov::logLine("DataManager: best level %d is outside 0 to %d; not stored", level, LEVEL_COUNT);
        return;
    }
    general()[kBestLevel].SetInt(level);
    markGeneralDirty();
}

int64_t DataManager::getLastGetCoinsTime() { return general()[kLastGetCoinsTime].GetInt64(); }

void DataManager::setLastGetCoinsTime(int64_t seconds) {
    general()[kLastGetCoinsTime].SetInt64(seconds);
    markGeneralDirty();
}

int DataManager::getTodyGetCoinsCount() { return general()[kTodayGetCoinsCount].GetInt(); }

void DataManager::setTodyGetCoinsCount(int count) {
    general()[kTodayGetCoinsCount].SetInt(count);
    markGeneralDirty();
}

bool DataManager::getSound() { return general()[kSound].GetBool(); }

void DataManager::setSound(bool on) {
    general()[kSound].SetBool(on);
    markGeneralDirty();
}

bool DataManager::getMusic() { return general()[kMusic].GetBool(); }

void DataManager::setMusic(bool on) {
    general()[kMusic].SetBool(on);
    markGeneralDirty();
}

int DataManager::getPropNumberByType(int type) {
    if (type < 0 || type >= PROP_COUNT) {
        ov::logLine("DataManager: prop type %d is outside 0 to %d", type, PROP_COUNT - 1);
        return 0;
    }
    return general()[kProp][static_cast<rapidjson::SizeType>(type)].GetInt();
}

void DataManager::setPropNumberByType(int type, int count) {
    if (type < 0 || type >= PROP_COUNT) {
        ov::logLine("DataManager: prop type %d is outside 0 to %d; not stored", type, PROP_COUNT - 1);
        return;
    }
    general()[kProp][static_cast<rapidjson::SizeType>(type)].SetInt(count);
    markGeneralDirty();
}

int DataManager::getSelectedBigLevel() {
    if (selectedBigLevel_ == -1) getCurrentLevel();
    return selectedBigLevel_;
}

std::string DataManager::getCurrentLevelData() {
    // A level opened from a code is played in place of the current level's file.
    if (PastedLevel::isActive()) return PastedLevel::text();
    return getLevelData(getCurrentLevel());
}

std::string DataManager::getLevelData(int level) {
    putWritablePathFirst();
    const std::string name = LevelData::fileNameForLevel(level);
    return StringUtil::decodeData(ov::FileUtils::instance().readString(name));
}

void DataManager::saveLevelData(int level, const char* text) {
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string path = files.writablePath() + std::to_string(level + 1) + ".b";
    // Written whole through a temporary file, so an interrupted save never leaves a torn level.
    if (!files.writeStringAtomically(path, StringUtil::encodeData(text ? text : "")))
        ov::logLine("DataManager: could not write the level file %s", path.c_str());
}

// ---- Shared art preloading (owned by the presentation work) ----

void DataManager::loadResource() {
    if (resourcesLoaded_) return;
    ov::FileUtils& files = ov::FileUtils::instance();
    ov::SpriteFrameCache& frames = ov::SpriteFrameCache::instance();
    // A file that is not packaged is skipped quietly: the progress store also runs in tools and tests without
    // art, and a screen that asks for a missing frame or digit series reports it when it does. A file that is
    // there but broken is reported by the cache.
    auto addSheet = [&](const char* sheet) {
        return files.isFileExist(sheet) && frames.addSpriteFramesWithFile(sheet);
    };

    if (addSheet("fonts/number/5.plist")) loadDigitFont("number_5", "number_5_%d.png");
    if (addSheet("fonts/number/4.plist")) loadDigitFont("number_4", "number_4_%d.png");
    for (const char* sheet : {"Plist.plist", "Plist2.plist", "Cannon.plist"}) addSheet(sheet);
    for (int i = 0; i < 4; ++i) {
        const std::string picture = "bg/select_" + std::to_string(i) + ".jpg";
        if (!files.isFileExist(picture)) continue;
        // Each level-map page is one 720 x 1332 picture, looked up as a frame like everything else.
        ov::SpriteFrame* page = ov::SpriteFrame::create(picture, ov::Rect(0, 0, 720, 1332));
        if (page && !page->isEmpty()) frames.addSpriteFrame(page, "select_" + std::to_string(i) + ".jpg");
    }
    resourcesLoaded_ = true;
}
