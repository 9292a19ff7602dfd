// SPDX-License-Identifier: MIT
#pragma once
// The player's progress store (fifteen JSON documents saved as "season%d.b"), level-file access and art preloading.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

/// Process-wide store of coins, levels, stars, scores, props, switches and the daily gift time.
class DataManager {
public:
    /// Levels of the game, numbered 0 to 209.
    static constexpr int LEVEL_COUNT = 210;
    /// Levels on one page (a "big level").
    static constexpr int LEVELS_PER_PAGE = 15;
    /// Number of level pages; also the index of the general document.
    static constexpr int PAGE_COUNT = 14;
    /// Number of saved documents: the pages plus the general one.
    static constexpr int DOCUMENT_COUNT = PAGE_COUNT + 1;
    /// Props the general document keeps a stock of.
    static constexpr int PROP_COUNT = 12;
    /// Highest coin balance that is stored.
    static constexpr int MAX_COINS = 99999;
    /// Version of the saved files this game writes and reads; raised whenever the files gain anything an earlier
    /// game would drop or misread, so that an earlier game refuses them instead of saving over them. The first
    /// version writes no version file (its saves are the ones that never had one); later ones write it.
    static constexpr int SAVE_VERSION = 1;

    /// The single instance, created (and its saved progress read) on first use.
    static DataManager* getInstance();
    /// The instance when one was made, else nullptr (nothing is read).
    static DataManager* existingInstance();
    /// Drops the instance without saving, so the next getInstance reads the files again (tests only).
    static void resetForTests();

    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    /// Stars earned on a level (0 = not passed yet).
    int getStarByLevel(int level);
    /// Sets the stars of a level and marks its page dirty.
    void setStarByLevel(int level, int stars);
    /// Best score on a level.
    int getScoreByLevel(int level);
    /// Sets the best score of a level and marks its page dirty.
    void setScoreByLevel(int level, int score);

    /// Coin balance (decoded from the stored text; text that is not a number gives 0).
    int getMyCoins();
    /// Stores min(coins, 99999); a negative balance is kept as it is.
    void setMyCoins(int coins);
    /// Adds delta (may be negative) to the balance, capped like setMyCoins.
    void addCoins(int delta);

    /// The level being played or played next (0-based), cached after the first read.
    int getCurrentLevel();
    /// Sets the current level, its cache and the selected page.
    void setCurrentLevel(int level);
    /// Highest level unlocked (0-based).
    int getBestLevel();
    /// Sets the highest level unlocked, unconditionally.
    void setBestLevel(int level);
    /// Time of the last daily gift, in seconds since 1970-01-01 UTC.
    int64_t getLastGetCoinsTime();
    /// Sets the time of the last daily gift (64-bit, so it stays right after January 2038).
    void setLastGetCoinsTime(int64_t seconds);
    /// Daily gift counter (kept, not used by any screen).
    int getTodyGetCoinsCount();
    /// Sets the daily gift counter.
    void setTodyGetCoinsCount(int count);
    /// Sound effects switch.
    bool getSound();
    /// Sets the sound effects switch.
    void setSound(bool on);
    /// Background music switch.
    bool getMusic();
    /// Sets the background music switch.
    void setMusic(bool on);
    /// Stock of a prop, by prop type 0 to 11.
    int getPropNumberByType(int type);
    /// Sets the stock of a prop.
    void setPropNumberByType(int type, int count);

    /// Number of level pages (14).
    int getBigLevelNumber() const { return bigLevelNumber_; }
    /// Page of the current level (reads the current level first if needed).
    int getSelectedBigLevel();
    /// Sets the selected page (memory only).
    void setSelectedBigLevel(int page) { selectedBigLevel_ = page; }

    /// Reads all fifteen saved files: defaults for missing ones, ".bad" copies of unreadable ones; a file that is
    /// there but cannot be read at all is kept in place and not written in this run.
    void loadData();
    /// Writes every changed document; one that fails to write stays marked for the next save.
    void saveData();
    /// Writes what changed since the last save, if there is a store and anything changed (a failed write is
    /// tried again at the next change, not every frame). The game calls it at the end of every frame.
    static void saveChanges();
    /// True when document i was there but could not be read at load, so saveData leaves it alone.
    bool isHeld(int index) const { return index >= 0 && index < DOCUMENT_COUNT && held_[index]; }
    /// True when the progress read was saved by a newer game (see SAVE_VERSION): nothing of it is written over.
    bool isFromNewerGame() const { return fromNewerGame_; }
    /// True when document i (0 to 14) has changes not yet written.
    bool isDirty(int index) const { return index >= 0 && index < DOCUMENT_COUNT && dirty_[index]; }

    /// Decoded text of the current level's file "levelsout/%d.b" (writable directory first), or of the level opened
    /// from a code while one is played (PastedLevel); "" when missing.
    std::string getCurrentLevelData();
    /// Decoded text of level L's file (0-based), found the same way; "" when missing.
    std::string getLevelData(int level);
    /// Encodes a level text and writes it as "%d.b" (level + 1) in the writable directory.
    void saveLevelData(int level, const char* text);

    /// Registers the shared art with the engine's caches, once per process.
    void loadResource();
    /// True once loadResource has run.
    bool isResourceLoaded() const { return resourcesLoaded_; }

    /// File name of saved document i: "season%d.b".
    static std::string seasonFileName(int index);
    /// Fills `doc` with the default content of document i.
    static void buildDefaultDocument(int index, rapidjson::Document& doc);
    /// Decodes a saved file's text and checks its shape; on success `doc` holds it in the saved member order.
    /// Returns false (`doc` is then of no use) for anything that is not a complete document of index i.
    static bool readSavedDocument(int index, const std::string& fileText, rapidjson::Document& doc,
                                  std::string* why = nullptr);
    /// File name of the saves' version beside the documents: "saves.version", one whole number.
    static const char* saveVersionFileName() { return "saves.version"; }
    /// Version of the saves in `dir`: 1 when they carry none (or the file is unreadable, which is said in the log),
    /// so that they are read as they always were.
    static int savedVersion(const std::string& dir);
    /// The one sentence telling the player that the saves in `dir` are from a newer game, or "" when they are not.
    static std::string newerSaveMessage(const std::string& dir);
    /// Compact JSON text of a document, as it is saved before encoding.
    static std::string toCompactJson(const rapidjson::Value& value);
    /// Puts the writable directory in front of the search paths (once) and forgets resolved names.
    static void putWritablePathFirst();

private:
    DataManager();
    rapidjson::Value* levelEntry(int level);
    rapidjson::Value& general() { return documents_[bigLevelNumber_]; }
    void markDirty(int index) {
        dirty_[index] = true;
        ++changes_;
    }
    void markGeneralDirty() { markDirty(bigLevelNumber_); }

    rapidjson::Document documents_[DOCUMENT_COUNT];
    bool dirty_[DOCUMENT_COUNT] = {};
    bool held_[DOCUMENT_COUNT] = {};  // there but unreadable at load: never written over in this run
    int currentLevel_ = -1;           // cache of "current_level"; -1 = not read yet
    int selectedBigLevel_ = -1;       // page of the current level
    int bigLevelNumber_ = PAGE_COUNT;
    bool resourcesLoaded_ = false;
    bool fromNewerGame_ = false;   // the saves are a newer game's: every document is held
    bool versionWritten_ = false;  // this run has written the saves' version
    unsigned changes_ = 0;         // changes made since the store was created
    unsigned savedChanges_ = 0;    // the count when a save last ran
};

/// Makes the digit series `name` from the frames `format` (counted from 0) of a sheet just loaded; the digits of the
/// presentation implement it, for the art the progress store loads.
void loadDigitFont(const char* name, const char* format);
