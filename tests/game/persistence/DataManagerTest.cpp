// SPDX-License-Identifier: MIT
#include "persistence/DataManager.h"

#include "GameTestSupport.h"
#include "persistence/StringUtil.h"

#include "files/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using orbveil_test::LogCapture;
using orbveil_test::TempWritableDir;

// Checks how DataManager loads, validates, changes and saves the player's progress in a directory
// of small encoded JSON files. Documents 0 to 13 hold pages of fifteen levels, document 14 the
// general values. The tests set up a TempWritableDir and any files they need before the first
// getInstance, because that call loads the directory, and the loops count on a new directory
// meaning a freshly loaded instance. Setters mark a document dirty, saveData writes dirty
// documents, and resetForTests followed by getInstance shows what really reached the disk.
const char* const kDefaultGeneral =
    "{\"coins\":\"MA==\",\"current_level\":0,\"best_level\":0,\"last_getcoins_time\":0,"
    "\"today_getcoins_count\":0,\"sound\":true,\"music\":true,\"prop\":[0,0,0,0,0,0,0,0,0,0,0,0]}";

// Takes off the outer encoding only; the coins value inside the JSON stays an encoded text of its
// own.
std::string decodedFile(const TempWritableDir& dir, int index) {
    return StringUtil::decodeData(dir.read(DataManager::seasonFileName(index)));
}

// Writes a saved file the way the game would, from its JSON text.
void writeSaved(const TempWritableDir& dir, int index, const std::string& json) {
    // Nothing is checked here, so a test can plant values the setters would refuse. The text ends
    // at its first zero byte, since it is passed as a C string.
    dir.write(DataManager::seasonFileName(index), StringUtil::encodeData(json.c_str()));
}

// Only the first level of the page gets values, so on page n they belong to level n * 15: level 30
// on page 2, level 45 on page 3.
std::string pageJson(int firstStars, int firstScore) {
    std::string s = "[{\"st\":" + std::to_string(firstStars) + ",\"sc\":" + std::to_string(firstScore) + "}";
    // Starts at 1 because the first entry is already there, which makes fifteen entries in all.
    for (int k = 1; k < 15; ++k) s += ",{\"st\":0,\"sc\":0}";
    return s + "]";
}

TEST(DataManager, FirstRunGivesDefaultsAndWritesNothing) {
    TempWritableDir dir;
    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(dm->getMyCoins(), 0);
    EXPECT_EQ(dm->getCurrentLevel(), 0);
    EXPECT_EQ(dm->getBestLevel(), 0);
    EXPECT_EQ(dm->getLastGetCoinsTime(), 0);
    EXPECT_EQ(dm->getTodyGetCoinsCount(), 0);
    EXPECT_TRUE(dm->getSound());
    EXPECT_TRUE(dm->getMusic());
    for (int t = 0; t < DataManager::PROP_COUNT; ++t) EXPECT_EQ(dm->getPropNumberByType(t), 0);
    for (int l = 0; l < DataManager::LEVEL_COUNT; ++l) {
        EXPECT_EQ(dm->getStarByLevel(l), 0);
        EXPECT_EQ(dm->getScoreByLevel(l), 0);
    }
    // The number of level pages: 210 levels at fifteen a page.
    EXPECT_EQ(dm->getBigLevelNumber(), 14);
    EXPECT_TRUE(dm->isResourceLoaded());
    // Reading defaults must not mark anything dirty, so this save has nothing to write and the
    // directory stays empty.
    dm->saveData();
    EXPECT_TRUE(dir.files().empty());
}

TEST(DataManager, CoinBalanceIsCappedButMayGoNegative) {
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // 99500 + 1000 = 100500 reads back as the cap 99999, while 500 - 600 stays at -100. The
    // INT_MAX and INT_MIN rows would overflow a plain int sum, so they show that the limit holds
    // even where the raw sum does not fit.
    const Case cases[] = {
        {150000, 0, 99999},    {-5, 0, -5}, {99999 - 500, 1000, 99999}, {500, -600, -100}, {99999, INT_MAX, 99999},
        {-5, INT_MIN, -99999},  // a balance reads back as -99999 at the lowest, so no sum on it can wrap
        {0, 42, 42},
    };
    for (const Case& c : cases) {
        TempWritableDir dir;
        DataManager* dm = DataManager::getInstance();
        dm->setMyCoins(c.start);
        dm->addCoins(c.delta);
        EXPECT_EQ(dm->getMyCoins(), c.expected) << c.start << " + " << c.delta;
    }
}

// Coins are encoded twice over: the number as text inside the JSON, then the JSON as a whole.
// Decoding the file once must therefore still show the encoded number.
TEST(DataManager, CoinsAreStoredEncodedInsideTheEncodedFile) {
    TempWritableDir dir;
    DataManager::getInstance()->setMyCoins(1234);
    DataManager::getInstance()->saveData();
    const std::string json = decodedFile(dir, 14);
    EXPECT_NE(json.find("\"coins\":\"" + StringUtil::encodeData("1234") + "\""), std::string::npos) << json;
}

TEST(DataManager, CoinTextThatIsNotANumberGivesZero) {
    TempWritableDir dir;
    std::string json = kDefaultGeneral;
    // Swaps the four characters between the quotes, so the JSON and both encodings stay well
    // formed and only the decoded coin text is wrong.
    json.replace(json.find("MA=="), 4, StringUtil::encodeData("lots"));
    writeSaved(dir, 14, json);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 0);
}

TEST(DataManager, OnlyTheDirtyPageFileIsWrittenAndOnlyOnce) {
    TempWritableDir dir;
    DataManager* dm = DataManager::getInstance();
    // Level 16 lies on page 16 / 15 = 1, so document 1 alone may become dirty.
    dm->setStarByLevel(16, 3);
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) EXPECT_EQ(dm->isDirty(i), i == 1) << i;
    dm->saveData();
    EXPECT_EQ(dir.files(), std::vector<std::string>{"season1.b"});
    EXPECT_FALSE(dm->isDirty(1));

    std::vector<std::string> written;
    // The filter lets every write through and only records its path. An empty list after the
    // second save shows that no write was even tried, which looking at the files could not tell
    // apart from rewriting the same bytes.
    ov::FileUtils::instance().setWriteFilter([&](const std::string& path) {
        written.push_back(path);
        return true;
    });
    dm->saveData();
    EXPECT_TRUE(written.empty());

    // Drops the instance in memory, so the values below have to come from season1.b.
    DataManager::resetForTests();
    EXPECT_EQ(DataManager::getInstance()->getStarByLevel(16), 3);
    // Level 15 shares the file with level 16 and must not pick up its stars.
    EXPECT_EQ(DataManager::getInstance()->getStarByLevel(15), 0);
}

TEST(DataManager, LevelsMapToPageAndPosition) {
    struct Case {
        int level, page, position;
    };
    // The page is level / 15 and the position level % 15: 14 is the last level of page 0, 15 the
    // first of page 1, and 209 = 13 * 15 + 14 the very last.
    const Case cases[] = {{0, 0, 0}, {14, 0, 14}, {15, 1, 0}, {16, 1, 1}, {209, 13, 14}};
    for (const Case& c : cases) {
        TempWritableDir dir;
        DataManager* dm = DataManager::getInstance();
        dm->setStarByLevel(c.level, 2);
        dm->setScoreByLevel(c.level, 777);
        dm->saveData();
        // Stars and score of a level live in the same document, so the two setters lead to one
        // file.
        EXPECT_EQ(dir.files(), std::vector<std::string>{DataManager::seasonFileName(c.page)});
        rapidjson::Document doc;
        // Parses the file's text through the static reader rather than the getters, which would
        // hide a mistake made the same way in reading and writing.
        ASSERT_TRUE(DataManager::readSavedDocument(c.page, dir.read(DataManager::seasonFileName(c.page)), doc));
        // Goes over the whole page, so a value written to a neighbouring position as well is
        // noticed.
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(doc[k]["st"].GetInt(), k == c.position ? 2 : 0) << c.level << " " << k;
            EXPECT_EQ(doc[k]["sc"].GetInt(), k == c.position ? 777 : 0) << c.level << " " << k;
        }
    }
}

// Pins the exact text of the general file: the order of the members, no spaces, and the untouched
// values still at their defaults.
TEST(DataManager, GeneralFileIsCompactJsonInTheSavedOrder) {
    TempWritableDir dir;
    DataManager::getInstance()->setSound(false);
    DataManager::getInstance()->saveData();
    std::string expected = kDefaultGeneral;
    // 12 is the length of the text "sound":true with its quotes.
    expected.replace(expected.find("\"sound\":true"), 12, "\"sound\":false");
    EXPECT_EQ(decodedFile(dir, 14), expected);
    // The encoded text is the whole file: no newline after it.
    EXPECT_EQ(dir.read("season14.b"), StringUtil::encodeData(expected.c_str()));
}

TEST(DataManager, EveryValueSurvivesASaveAndReload) {
    TempWritableDir dir;
    DataManager* dm = DataManager::getInstance();
    // A year past the largest signed 32-bit number of seconds, so a time cut to 32 bits anywhere
    // on the way would come back different.
    const int64_t after2038 = 2147483647LL + 86400LL * 365;
    dm->setMyCoins(4321);
    dm->setCurrentLevel(47);
    dm->setBestLevel(52);
    dm->setLastGetCoinsTime(after2038);
    dm->setTodyGetCoinsCount(3);
    dm->setSound(false);
    dm->setMusic(false);
    // Gives each type its own stock, 1, 11, 21 and so on, so that swapped positions in the array
    // would show.
    for (int t = 0; t < DataManager::PROP_COUNT; ++t) dm->setPropNumberByType(t, t * 10 + 1);
    dm->setStarByLevel(209, 1);
    dm->setScoreByLevel(209, 123456);
    EXPECT_EQ(dm->getSelectedBigLevel(), 3);
    dm->saveData();

    DataManager::resetForTests();
    // Fetched again because the old pointer belongs to the instance from before the reset.
    dm = DataManager::getInstance();
    EXPECT_EQ(dm->getMyCoins(), 4321);
    EXPECT_EQ(dm->getCurrentLevel(), 47);
    // The selected page is not a member of the saved file. It is worked out again from the current
    // level: 47 / 15 = 3.
    EXPECT_EQ(dm->getSelectedBigLevel(), 3);
    EXPECT_EQ(dm->getBestLevel(), 52);
    EXPECT_EQ(dm->getLastGetCoinsTime(), after2038);
    EXPECT_EQ(dm->getTodyGetCoinsCount(), 3);
    EXPECT_FALSE(dm->getSound());
    EXPECT_FALSE(dm->getMusic());
    for (int t = 0; t < DataManager::PROP_COUNT; ++t) EXPECT_EQ(dm->getPropNumberByType(t), t * 10 + 1);
    EXPECT_EQ(dm->getStarByLevel(209), 1);
    EXPECT_EQ(dm->getScoreByLevel(209), 123456);
}

TEST(DataManager, SelectedPageFollowsTheCurrentLevel) {
    TempWritableDir dir;
    // The position is looked up in a second string with the same text, so it fits the first one.
    // 17 is the length of "current_level":0 with its quotes, and level 31 lies on page 31 / 15 =
    // 2.
    writeSaved(dir, 14,
               std::string(kDefaultGeneral)
                   .replace(std::string(kDefaultGeneral).find("\"current_level\":0"), 17, "\"current_level\":31"));
    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(dm->getSelectedBigLevel(), 2);
    dm->setCurrentLevel(47);
    EXPECT_EQ(dm->getCurrentLevel(), 47);
    EXPECT_EQ(dm->getSelectedBigLevel(), 3);
    // The page can also be chosen by itself; it then stays at 9 although the current level was
    // last set to 47, on page 3.
    dm->setSelectedBigLevel(9);
    EXPECT_EQ(dm->getSelectedBigLevel(), 9);
}

TEST(DataManager, FailedWriteKeepsThePreviousFileAndIsRetriedAtTheNextSave) {
    TempWritableDir dir;
    DataManager* dm = DataManager::getInstance();
    dm->setMyCoins(100);
    dm->saveData();
    const std::string before = dir.read("season14.b");

    dm->setMyCoins(200);
    // Makes a second document dirty, to see that the refused write of one file does not keep the
    // other from being saved.
    dm->setStarByLevel(0, 1);
    // Refuses any path that contains season14.b, which covers its temporary file season14.b.tmp as
    // well.
    ov::FileUtils::instance().setWriteFilter(
        [](const std::string& path) { return path.find("season14.b") == std::string::npos; });
    {
        LogCapture log;
        dm->saveData();
        // Must be an ASSERT: the next line reads the first log line and needs it to exist.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("season14.b"), std::string::npos);
    }
    EXPECT_EQ(dir.read("season14.b"), before);
    // The document has to stay dirty after a failed write; that flag alone makes the next save try
    // again.
    EXPECT_TRUE(dm->isDirty(14));
    EXPECT_FALSE(dm->isDirty(0));
    EXPECT_FALSE(dir.exists("season14.b.tmp"));

    // Takes the filter away so that writes succeed again.
    ov::FileUtils::instance().setWriteFilter(nullptr);
    dm->saveData();  // no further change needed
    EXPECT_FALSE(dm->isDirty(14));
    // Reloads from disk, since the instance in memory would answer 200 even if the retry had
    // written nothing.
    DataManager::resetForTests();
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 200);
}

// A file that can be read but not accepted is moved aside under the name with .bad added, bytes
// unchanged, and its document starts from defaults. One fault refuses the whole document: nothing
// is taken over from the members that were still good.
TEST(DataManager, UnreadableSaveIsKeptAsBadAndDefaultsAreUsed) {
    struct Case {
        const char* what;
        int index;
        std::string fileText;
    };
    auto enc = [](const std::string& json) { return StringUtil::encodeData(json.c_str()); };
    std::string general = kDefaultGeneral;
    // Starts from a fresh copy of the defaults, so a case carries a single fault. The text in
    // `from` must occur there, otherwise replace throws out_of_range.
    auto with = [&](const char* from, const char* to) {
        std::string s = general;
        s.replace(s.find(from), std::string(from).size(), to);
        return enc(s);
    };
    // The cases go from the outside in: encoding, JSON syntax, kind of the top value, missing
    // members, types, then ranges. 210 is one past the last level and 4 one past the most stars.
    // The hundred thousand open brackets must end as a refused file too, not as an exhausted
    // stack.
    const Case cases[] = {
        {"not the game's encoding", 14, "this is not base64!"},
        {"truncated file", 14, enc(general).substr(0, 20)},
        {"invalid JSON", 14, enc("{\"coins\":")},
        {"not an object", 14, enc("[1,2,3]")},
        {"missing member", 14, with("\"sound\":true,", "")},
        {"wrong type", 14, with("\"music\":true", "\"music\":1")},
        {"coins not a string", 14, with("\"coins\":\"MA==\"", "\"coins\":0")},
        {"short prop array", 14, with(",0]", "]")},
        {"prop not integers", 14, with("[0,", "[\"x\",")},
        {"current level out of range", 14, with("\"current_level\":0", "\"current_level\":210")},
        {"negative best level", 14, with("\"best_level\":0", "\"best_level\":-1")},
        {"time not an integer", 14, with("\"last_getcoins_time\":0", "\"last_getcoins_time\":1.5")},
        {"page of 14 levels", 3, enc(pageJson(1, 5).substr(0, pageJson(1, 5).rfind(',')) + "]")},
        {"page not an array", 3, enc("{\"st\":1}")},
        {"stars out of range", 3, enc(pageJson(4, 5))},
        {"score not an integer", 3, enc(pageJson(1, 0).replace(pageJson(1, 0).find("\"sc\":0"), 6, "\"sc\":\"9\""))},
        {"deep nesting", 3, enc(std::string(100000, '['))},
    };
    for (const Case& c : cases) {
        TempWritableDir dir;
        const std::string name = DataManager::seasonFileName(c.index);
        dir.write(name, c.fileText);
        // Has to be in place before getInstance, because the refusal is logged while loading.
        LogCapture log;
        DataManager* dm = DataManager::getInstance();
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << c.what;
        EXPECT_FALSE(dir.exists(name)) << c.what;
        EXPECT_EQ(dir.read(name + ".bad"), c.fileText) << c.what;
        EXPECT_EQ(dm->getMyCoins(), 0) << c.what;
        EXPECT_TRUE(dm->getMusic()) << c.what;
        // Level 45 is the first level of page 3, the one to which pageJson gives stars, so a value
        // taken from a refused page would show here.
        EXPECT_EQ(dm->getStarByLevel(45), 0) << c.what;
        // Falling back to defaults is not a change, so the next save does not write them out by
        // itself.
        EXPECT_FALSE(dm->isDirty(c.index)) << c.what;
    }
}

// Unlike a file with bad contents, which is moved aside, a save that gave no contents stays in its
// place and its document is held: changes count in memory, but saveData does not write that file.
TEST(DataManager, SaveThatIsThereButCannotBeReadIsNeverWrittenOver) {
    enum class Make { Empty, Directory, NoPermission };
    struct Case {
        const char* what;
        Make make;
        bool copyKept;
    };
    // A vector rather than an array, since the last case is added only for some users.
    std::vector<Case> cases = {{"empty file", Make::Empty, true}, {"a directory", Make::Directory, false}};
    // Root reads a file whatever its permissions, so this case only shows for other users.
    if (::geteuid() != 0) cases.push_back({"permission denied", Make::NoPermission, true});
    // The saved progress differs from the defaults, so reading 0 coins below proves that the file
    // was not loaded.
    const std::string json =
        "{\"coins\":\"" + StringUtil::encodeData("12345") +
        "\",\"current_level\":56,\"best_level\":57,\"last_getcoins_time\":0,"
        "\"today_getcoins_count\":0,\"sound\":true,\"music\":true,\"prop\":[0,0,0,0,0,0,0,0,0,0,0,0]}";
    const std::string progress = StringUtil::encodeData(json.c_str());
    for (const Case& c : cases) {
        TempWritableDir dir;
        const std::string name = DataManager::seasonFileName(14);
        if (c.make == Make::Directory)
            std::filesystem::create_directory(dir.file(name));
        else
            dir.write(name, c.make == Make::Empty ? std::string() : progress);
        // Taken away only after the file has been written, as the write itself needs the
        // permission.
        if (c.make == Make::NoPermission) std::filesystem::permissions(dir.file(name), std::filesystem::perms::none);
        LogCapture log;
        DataManager* dm = DataManager::getInstance();
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << c.what;
        EXPECT_TRUE(dm->isHeld(14)) << c.what;
        // Holding applies to the one document; page 0 has no file yet and may be written normally.
        EXPECT_FALSE(dm->isHeld(0)) << c.what;
        EXPECT_EQ(dm->getMyCoins(), 0) << c.what;
        EXPECT_EQ(dir.exists(name + ".bad"), c.copyKept) << c.what;

        // Play goes on: the other files are saved, the unreadable one is left exactly as it was.
        dm->setMyCoins(1000);
        dm->setBestLevel(1);
        dm->setStarByLevel(0, 2);
        dm->saveData();
        // Eight characters reach just past the first star count, enough to see that level 0 was
        // saved with 2 stars.
        EXPECT_EQ(StringUtil::decodeData(dir.read("season0.b")).substr(0, 8), "[{\"st\":2") << c.what;
        EXPECT_EQ(std::filesystem::is_directory(dir.file(name)), c.make == Make::Directory) << c.what;
        if (c.make == Make::Empty) {
            EXPECT_EQ(std::filesystem::file_size(dir.file(name)), 0u) << c.what;
        }
        if (c.make == Make::NoPermission) {
            // The owner must be allowed to read again before the test can compare the bytes.
            std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_read);
            EXPECT_EQ(dir.read(name), progress) << c.what;
        }
        EXPECT_FALSE(dir.exists(name + ".tmp")) << c.what;
    }
}

// A version above 1 holds back the whole directory, whatever the files contain. Without a version
// file, or with one that holds no valid version, the saves are read and written as usual.
TEST(DataManager, SavesOfANewerGameAreNeitherReadNorWrittenOver) {
    struct Case {
        const char* versionFile;  // nullptr: no version file, as every save before versions were written
        bool newer;
        bool logged;  // a version file that holds no version is said in the log
    };
    // The eleven-digit version does not fit 32 bits and must still count as newer, not as
    // malformed. A leading zero, a second number or a carriage return makes the text no version at
    // all, which is logged but does not stop loading.
    const Case cases[] = {
        {nullptr, false, false}, {"1\n", false, false},          {"1", false, false},    {"2\n", true, false},
        {"7", true, false},      {"12345678901\n", true, false}, {"", false, true},      {"abc", false, true},
        {"01\n", false, true},   {"2 3\n", false, true},         {"1\r\n", false, true},
    };
    const std::string json =
        "{\"coins\":\"" + StringUtil::encodeData("12345") +
        "\",\"current_level\":56,\"best_level\":57,\"last_getcoins_time\":0,"
        "\"today_getcoins_count\":0,\"sound\":true,\"music\":true,\"prop\":[0,0,0,0,0,0,0,0,0,0,0,0]}";
    for (const Case& c : cases) {
        // A null versionFile cannot be made into a string, so that case gets a label of its own.
        const std::string what = c.versionFile ? "\"" + std::string(c.versionFile) + "\"" : "no version file";
        TempWritableDir dir;
        writeSaved(dir, 14, json);
        writeSaved(dir, 0, pageJson(3, 4000));
        if (c.versionFile) dir.write(DataManager::saveVersionFileName(), c.versionFile);
        // Read before DataManager touches the directory, to have the untouched bytes for the
        // comparison at the end.
        const std::string general = dir.read(DataManager::seasonFileName(14));
        const std::string page = dir.read(DataManager::seasonFileName(0));

        // Asked with the path alone and before any instance is made; an empty message means the
        // saves are not from a newer game.
        EXPECT_EQ(DataManager::newerSaveMessage(dir.path()).empty(), !c.newer) << what;
        LogCapture log;
        DataManager* dm = DataManager::getInstance();
        EXPECT_EQ(dm->isFromNewerGame(), c.newer) << what;
        // Looks for the one sentence instead of counting lines, so other log lines do not disturb
        // the result.
        bool versionLogged = false;
        for (const std::string& line : log.lines)
            versionLogged = versionLogged || line.find("does not hold a version") != std::string::npos;
        EXPECT_EQ(versionLogged, c.logged) << what;
        for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) EXPECT_EQ(dm->isHeld(i), c.newer) << what << " " << i;
        EXPECT_EQ(dm->getMyCoins(), c.newer ? 0 : 12345) << what;
        EXPECT_EQ(dm->getStarByLevel(0), c.newer ? 0 : 3) << what;

        // Whatever is played, a newer game's files stay exactly as they were.
        dm->setMyCoins(50);
        dm->setStarByLevel(0, 1);
        // Level 20 lies on page 1, which has no file yet. This shows that a newer game's directory
        // does not gain files either.
        dm->setStarByLevel(20, 2);
        dm->saveData();
        if (c.newer) {
            EXPECT_EQ(dir.read(DataManager::seasonFileName(14)), general) << what;
            EXPECT_EQ(dir.read(DataManager::seasonFileName(0)), page) << what;
            EXPECT_FALSE(dir.exists(DataManager::seasonFileName(1))) << what;
        } else {
            EXPECT_NE(dir.read(DataManager::seasonFileName(14)), general) << what;
            EXPECT_TRUE(dir.exists(DataManager::seasonFileName(1))) << what;
        }
        // Saving neither adds a version file nor removes the one that is there.
        EXPECT_EQ(dir.exists(DataManager::saveVersionFileName()), c.versionFile != nullptr) << what;
    }
}

// Numbers with the right type but beyond their limits are moved to the nearest limit and the file
// is kept, whereas a level or star count out of range makes the loader refuse the whole document.
TEST(DataManager, LoadedNumbersAreBroughtIntoTheirRange) {
    struct Case {
        const char* from;
        const char* to;
        int64_t claimTime;
        int coins;
        int giftCount;
        int propStock;
    };
    // The rows show the limits: the claim time from 0 to 253402300799, coins from -99999 to 99999,
    // the gift count not below 0, and a prop stock from 0 to 999999. 1700000000, -5 and 17 lie
    // inside and come through unchanged.
    const Case cases[] = {
        {"\"last_getcoins_time\":0", "\"last_getcoins_time\":9223372036854775807", 253402300799, 0, 0, 0},
        {"\"last_getcoins_time\":0", "\"last_getcoins_time\":-9223372036854775808", 0, 0, 0, 0},
        {"\"last_getcoins_time\":0", "\"last_getcoins_time\":1700000000", 1700000000, 0, 0, 0},
        {"\"coins\":\"MA==\"", "-2147483648", 0, -99999, 0, 0},  // a coin text, encoded below
        {"\"coins\":\"MA==\"", "-5", 0, -5, 0, 0},
        {"\"coins\":\"MA==\"", "2147483647", 0, 99999, 0, 0},
        {"\"today_getcoins_count\":0", "\"today_getcoins_count\":-7", 0, 0, 0, 0},
        {"\"prop\":[0,", "\"prop\":[2147483647,", 0, 0, 0, 999999},
        {"\"prop\":[0,", "\"prop\":[-3,", 0, 0, 0, 0},
        {"\"prop\":[0,", "\"prop\":[17,", 0, 0, 0, 17},
    };
    for (const Case& c : cases) {
        TempWritableDir dir;
        std::string general = kDefaultGeneral;
        // The coin rows give a plain number, which is put into its member in encoded form here;
        // the other rows replace the text as it stands.
        const std::string to = std::string(c.from).starts_with("\"coins")
                                   ? "\"coins\":\"" + StringUtil::encodeData(c.to) + "\""
                                   : std::string(c.to);
        general.replace(general.find(c.from), std::string(c.from).size(), to);
        writeSaved(dir, 14, general);
        // Page 2 begins with level 30, whose oversized score must come back as 999999999 while its
        // 3 stars stay.
        writeSaved(dir, 2, pageJson(3, 2147483647));
        DataManager* dm = DataManager::getInstance();
        EXPECT_EQ(dm->getLastGetCoinsTime(), c.claimTime) << c.to;
        EXPECT_EQ(dm->getMyCoins(), c.coins) << c.to;
        EXPECT_EQ(dm->getTodyGetCoinsCount(), c.giftCount) << c.to;
        EXPECT_EQ(dm->getPropNumberByType(0), c.propStock) << c.to;
        EXPECT_EQ(dm->getScoreByLevel(30), 999999999) << c.to;
        EXPECT_EQ(dm->getStarByLevel(30), 3) << c.to;
        dm->addCoins(-99999);  // summed in range, never wrapping
        EXPECT_GE(dm->getMyCoins(), -99999) << c.to;
    }
}

TEST(DataManager, TemporaryFilesLeftByAnInterruptedSaveAreRemoved) {
    TempWritableDir dir;
    writeSaved(dir, 14, kDefaultGeneral);
    // A cut-off temporary file next to a complete save: loading must remove the first and leave
    // the second alone.
    dir.write("season14.b.tmp", "half a sa");
    dir.write("season3.b.tmp", "");
    LogCapture log;
    // Called only for the loading it sets off, which clears the leftovers and logs one line for
    // each of the two.
    DataManager::getInstance();
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_FALSE(dir.exists("season14.b.tmp"));
    EXPECT_FALSE(dir.exists("season3.b.tmp"));
    EXPECT_TRUE(dir.exists("season14.b"));
}

// Members are found by name, so their order does not matter when reading, and an unknown one does
// no harm. Saving goes back to the fixed order and drops the unknown member.
TEST(DataManager, ValidSavesInAnotherMemberOrderAreReadAndSavedInOrder) {
    TempWritableDir dir;
    writeSaved(dir, 14,
               "{\"prop\":[1,2,3,4,5,6,7,8,9,10,11,12],\"music\":false,\"sound\":true,\"today_getcoins_count\":1,"
               "\"last_getcoins_time\":5000000000,\"best_level\":7,\"current_level\":6,\"coins\":\"" +
                   StringUtil::encodeData("77") + "\",\"extra\":1}");
    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(dm->getMyCoins(), 77);
    EXPECT_EQ(dm->getLastGetCoinsTime(), 5000000000LL);
    EXPECT_EQ(dm->getPropNumberByType(11), 12);
    // Some value has to change, or the document would not be dirty and the old text would stay in
    // the file.
    dm->setTodyGetCoinsCount(2);
    dm->saveData();
    EXPECT_EQ(decodedFile(dir, 14),
              "{\"coins\":\"" + StringUtil::encodeData("77") +
                  "\",\"current_level\":6,\"best_level\":7,\"last_getcoins_time\":5000000000,"
                  "\"today_getcoins_count\":2,\"sound\":true,\"music\":false,\"prop\":[1,2,3,4,5,6,7,8,9,10,11,12]}");
}

// A value that the loader would refuse must not get into a document, since saving it would cost
// the player the whole file at the next start.
TEST(DataManager, ValuesTheLoaderWouldRefuseAreNotStored) {
    TempWritableDir dir;
    DataManager* dm = DataManager::getInstance();
    LogCapture log;
    dm->setCurrentLevel(210);
    dm->setCurrentLevel(-1);
    dm->setBestLevel(500);
    dm->setStarByLevel(3, 4);
    dm->setStarByLevel(210, 1);
    dm->setScoreByLevel(-1, 1);
    dm->setPropNumberByType(12, 1);
    EXPECT_EQ(dm->getPropNumberByType(-1), 0);
    EXPECT_EQ(dm->getStarByLevel(210), 0);
    // One line for each refused call: seven setters and two getters, which answer 0 for an index
    // out of range.
    EXPECT_EQ(log.lines.size(), 9u);
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) EXPECT_FALSE(dm->isDirty(i)) << i;
    EXPECT_EQ(dm->getCurrentLevel(), 0);
    EXPECT_EQ(dm->getBestLevel(), 0);
}

TEST(DataManager, LoadingPutsTheWritableDirectoryFirstOnce) {
    TempWritableDir dir;
    // Added before the first load, so the writable directory has to be put in front of it;
    // appending would leave the two in the wrong order.
    ov::FileUtils::instance().addSearchPath("/some/res");
    DataManager* dm = DataManager::getInstance();
    // Loads a second time on purpose: the directory must not be listed twice.
    dm->loadData();
    dm->getCurrentLevelData();
    const std::vector<std::string> expected{dir.path(), "/some/res"};
    EXPECT_EQ(ov::FileUtils::instance().searchPaths(), expected);
}

}  // namespace
