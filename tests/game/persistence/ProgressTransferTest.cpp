// SPDX-License-Identifier: MIT
// Progress carried as one JSON file: export and import round trip, backups, and refusals that name the field.
#include "persistence/ProgressTransfer.h"

#include "persistence/DailyRecord.h"
#include "persistence/SeenTips.h"

#include "GameTestSupport.h"

#include "persistence/DataManager.h"

#include "files/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using orbveil_test::TempWritableDir;

// Reads the season pages found in dir as raw bytes, keyed by file name. A page that can't be
// opened gets no entry, so the size of the map tells how many pages exist, and comparing two maps
// checks both the set of files and their content.
std::map<std::string, std::string> seasonFiles(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i) {
        const fs::path p = dir / DataManager::seasonFileName(i);
        std::ifstream in(p, std::ios::binary);
        if (in)
            out[p.filename().string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
}

// Each test starts with a played save in source and an empty sibling directory, target, to import
// into. The save's numbers are fixed because the tests look for them literally in the exported
// text.
class ProgressFiles : public ::testing::Test {
protected:
    ProgressFiles() {
        // A player's save as the game writes it: coins spent, props bought, levels on several pages won.
        DataManager* d = DataManager::getInstance();
        d->setMyCoins(4321);
        // Levels count from 0 here and from 1 in the JSON: 33 is exported as "currentLevel": 34,
        // and the best level 209 as "bestLevel": 210.
        d->setCurrentLevel(33);
        d->setBestLevel(209);  // every level open, so that level 210 may hold stars
        // A different amount for each prop makes a mixed-up order show. The exported list starts
        // 0, 3, 6 and ends with 33 for prop 11.
        for (int t = 0; t < DataManager::PROP_COUNT; ++t) d->setPropNumberByType(t, t * 3);
        d->setSound(false);
        d->setLastGetCoinsTime(4102444800LL);  // past January 2038
        d->setTodyGetCoinsCount(2);
        // These seven levels become levels[0] to levels[6] in the JSON, numbered 1, 2, 3, 15, 16,
        // 34 and 210. Their stars come out as 1, 2, 3, 3, 1, 1, 3 and their scores start at 1000,
        // 1007, 1014.
        for (int l : {0, 1, 2, 14, 15, 33, 209}) {
            d->setStarByLevel(l, 1 + l % 3);
            d->setScoreByLevel(l, 1000 + l * 7);
        }
        // The export reads files, not the live DataManager, so the values set above must be on
        // disk before a test starts.
        d->saveData();
        source = ov::FileUtils::instance().writablePath();
        // The path ends in a separator, so the first parent_path only drops that: /tmp/x/ gives
        // /tmp/x, and target becomes /tmp/x-b. Lying beside source keeps it out of the count of
        // folders made inside source.
        target =
            fs::path(source).parent_path().parent_path() / (fs::path(source).parent_path().filename().string() + "-b");
        // importInto refuses a directory that does not exist, so target has to be created even
        // though it stays empty.
        fs::create_directories(target);
    }
    ~ProgressFiles() override {
        // The error_code form of remove_all reports a failed removal instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(target, ec);
    }

    // Returns the JSON text for a directory's save. The check is an EXPECT because ASSERT macros
    // need a function returning void; after a failed read the test goes on with whatever p holds.
    std::string exported(const fs::path& dir) {
        Progress p;
        std::string error;
        EXPECT_TRUE(ProgressTransfer::readDirectory(dir.string(), p, error)) << error;
        return ProgressTransfer::toJson(p);
    }

    // Declared first, so it is built before the constructor body sets and saves any progress, and
    // is destroyed after the destructor body has run.
    TempWritableDir dir;
    std::string source;
    fs::path target;
};

TEST_F(ProgressFiles, ExportThenImportGivesTheSameFiles) {
    const std::string json = exported(source);
    EXPECT_NE(json.find("\"coins\": 4321"), std::string::npos) << json;
    EXPECT_NE(json.find("\"lastGiftTime\": 4102444800"), std::string::npos);
    EXPECT_NE(json.find("\"level\": 210"), std::string::npos);
    std::string error, backup;
    ASSERT_TRUE(ProgressTransfer::importInto(target.string(), json, error, backup)) << error;
    EXPECT_TRUE(backup.empty());  // nothing was there to keep
    // Byte for byte what the game saved; the pages it never had to write are written with their defaults.
    const auto written = seasonFiles(target), saved = seasonFiles(source);
    // The import writes the full set of pages, while the game may have saved fewer. That is why
    // the loop below walks the saved pages and looks each up in written, not the other way round.
    EXPECT_EQ(written.size(), static_cast<size_t>(DataManager::DOCUMENT_COUNT));
    for (const auto& [name, bytes] : saved) EXPECT_EQ(written.at(name), bytes) << name;
    // Exporting the imported copy gives the same text, so a page that was absent and a page
    // written with defaults read back alike.
    EXPECT_EQ(exported(target), json);

    // The game reads the imported progress as the player left it.
    DataManager::resetForTests();
    // The path has to change between the reset and the next getInstance, so that the values
    // checked below come from target's files and not from the instance that wrote source.
    ov::FileUtils::instance().setWritablePath(target.string());
    DataManager* d = DataManager::getInstance();
    EXPECT_EQ(d->getMyCoins(), 4321);
    EXPECT_EQ(d->getCurrentLevel(), 33);
    // Index 209 is level 210 in the JSON, and 1 + 209 % 3 is 3 stars. This catches a slip by one
    // between the two ways of counting.
    EXPECT_EQ(d->getStarByLevel(209), 1 + 209 % 3);
    EXPECT_EQ(d->getPropNumberByType(11), 33);
    EXPECT_FALSE(d->getSound());
    // The path outlives this test body, so it is set back to source instead of being left on
    // target, which the destructor deletes.
    DataManager::resetForTests();
    ov::FileUtils::instance().setWritablePath(source);
}

// The reduced-motion switch travels with the progress when it is known; a file without it (written before it
// was carried) leaves the switch as it is.
TEST_F(ProgressFiles, TheReducedMotionSwitchGoesWithTheProgressWhenItIsKnown) {
    Progress p;
    std::string error;
    ASSERT_TRUE(ProgressTransfer::readDirectory(source, p, error)) << error;
    // readDirectory has no value for this switch in the save files, so the optional stays empty
    // until a caller fills it in.
    EXPECT_FALSE(p.reduceMotion.has_value());
    const std::string without = ProgressTransfer::toJson(p);
    // An unset switch is left out of the text altogether. Writing false instead would turn the
    // setting off on import.
    EXPECT_EQ(without.find("reduceMotion"), std::string::npos);
    Progress back;
    ASSERT_TRUE(ProgressTransfer::parse(without, back, error)) << error;
    EXPECT_FALSE(back.reduceMotion.has_value());
    // Both values matter: a known false must arrive as a set optional holding false, not as an
    // empty one. back is reused, so the second pass also shows that parse replaces the earlier
    // value.
    for (bool on : {false, true}) {
        p.reduceMotion = on;
        ASSERT_TRUE(ProgressTransfer::parse(ProgressTransfer::toJson(p), back, error)) << error;
        ASSERT_TRUE(back.reduceMotion.has_value());
        EXPECT_EQ(*back.reduceMotion, on);
    }
}

TEST_F(ProgressFiles, ReplacedFilesAreKeptAsABackup) {
    const auto before = seasonFiles(source);
    std::string json = exported(source);
    // 13 is the length of "coins": 4321 with its quotes, colon and space. The new balance makes
    // the imported pages differ from the saved ones.
    json.replace(json.find("\"coins\": 4321"), 13, "\"coins\": 7");
    std::string error, backup;
    ASSERT_TRUE(ProgressTransfer::importInto(source, json, error, backup)) << error;
    ASSERT_FALSE(backup.empty());
    // The backup folder sits directly inside the directory imported into; the refusal test relies
    // on this when it counts folders there.
    EXPECT_EQ(fs::path(backup).parent_path(), fs::path(source).parent_path());
    EXPECT_EQ(seasonFiles(backup), before);
    EXPECT_NE(seasonFiles(source), before);
    // A second import in the same second gets a folder of its own.
    std::string second;
    // This import replaces pages that already hold 7 coins. If it shared the first folder, those
    // would overwrite the copy with 4321 coins, which is what the last check guards.
    ASSERT_TRUE(ProgressTransfer::importInto(source, json, error, second)) << error;
    EXPECT_NE(second, backup);
    EXPECT_EQ(seasonFiles(backup), before);
}

TEST_F(ProgressFiles, RefusalsNameTheFieldAndWriteNothing) {
    const std::string good = exported(source);
    // Returns the good export with the first occurrence of from replaced, so each case differs
    // from a valid file in one place. If the text isn't found, the EXPECT names it and the
    // unchanged JSON is returned.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string j = good;
        const size_t at = j.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) j.replace(at, from.size(), to);
        return j;
    };
    // One refused input, with a fragment that the error must contain. Matching a fragment lets a
    // case leave out the rest of a long message.
    struct Case {
        std::string json;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {good.substr(0, good.size() / 2), "not JSON"},
        {good + "{}", "not JSON"},
        {"[1, 2]", "(top): must be a JSON object"},
        {with("orbveil-progress", "something-else"), "format: must be"},
        {with("\"version\": 1", "\"version\": 2"), "version: 2 is newer than this game reads (1)"},
        {with("\"version\": 1", "\"version\": \"1\""), "version: must be a whole number"},
        {with("\"coins\": 4321", "\"coins\": 100000"), "coins: must be -99999 to 99999, not 100000"},
        {with("\"coins\": 4321", "\"coins\": 43.5"), "coins: must be a whole number"},
        {with("\"currentLevel\": 34", "\"currentLevel\": 0"), "currentLevel: must be 1 to 210"},
        {with("\"bestLevel\": 210", "\"bestLevel\": 212"), "bestLevel: must be 1 to 211"},
        {with("[0, 3, 6,", "[-1, 3, 6,"), "props[0]: must be 0 to 99999"},
        {with("[0, 3, 6,", "[0, 6,"), "props: must be a list of 12"},
        {with("\"sound\": false", "\"sound\": 0"), "sound: must be true or false"},
        {with("\"sound\": false", "\"sound\": false, \"reduceMotion\": 1"), "reduceMotion: must be true or false"},
        {with("\"lastGiftTime\": 4102444800", "\"lastGiftTime\": -5"), "lastGiftTime: must be 0 to"},
        {with("\"music\": true,", "\"music\": true, \"tipsSeen\": \"leaf\","), "tipsSeen: must be a list of tip ids"},
        {with("\"music\": true,", "\"music\": true, \"tipsSeen\": [\"leaf\", 3],"),
         "tipsSeen[1]: must be a tip id in quotes"},
        {with("\"music\": true,", "\"music\": true, \"tipsSeen\": [\"Leaf\"],"), "tipsSeen[0]: must be 1 to 32 of a-z"},
        {with("\"music\": true,", "\"music\": true, \"tipsSeen\": [\"-\"],"), "tipsSeen[0]: must be 1 to 32 of a-z"},
        {with("\"music\": true,", "\"music\": true, \"tipsSeen\": [\"leaf\", \"bomb\", \"leaf\"],"),
         "tipsSeen[2]: \"leaf\" is listed twice"},
        {with("\"music\": true,", "\"music\": true, \"daily\": \"2027-03-14 won 1 1 1\","), "daily: must be a list"},
        {with("\"music\": true,", "\"music\": true, \"daily\": [7],"), "daily[0]: must be a"},
        {with("\"music\": true,", "\"music\": true, \"daily\": [\"2027-03-14 won 1 1 1\\n2027-03-15 won 1 1 1\"],"),
         "daily[0]: must be one line"},
        {with("\"music\": true,", "\"music\": true, \"daily\": [\"2027-02-30 won 1 1 1\"],"), "daily: line 2 is not"},
        {with("\"music\": true,", "\"music\": true, \"daily\": [\"2027-03-14 won 1 1 1\", \"2027-03-14 lost 1 0 1\"],"),
         "daily: line 3 repeats the date 2027-03-14"},
        {with("\"giftCount\": 2", "\"giftCount\": 2, \"extra\": 1"), "extra: not a field of version 1"},
        {with("\"giftCount\": 2", "\"giftCount\": 2, \"coins\": 1"), "coins: appears twice"},
        {with("\"stars\": 2", "\"stars\": 4"), "levels[1].stars: must be 0 to 3"},
        {with("\"level\": 2,", "\"level\": 1,"), "levels[1].level: level 1 is listed twice"},
        {with("\"level\": 210", "\"level\": 211"), "levels[6].level: must be 1 to 210"},
        {with("\"score\": 1000", "\"score\": -3"), "levels[0].score: must be 0 to"},
        {with("\"score\": 1000", "\"score\": 1000, \"time\": 3"), "levels[0].time: not a field of a level"},
        {with("\"giftCount\": 2,", ""), "giftCount: missing"},
        // Numbers past any counter are out of range however they are written; a fraction is no whole number.
        {with("\"coins\": 4321", "\"coins\": 1e30"), "coins: out of range: must be -99999 to 99999, not 1e+30"},
        {with("\"coins\": 4321", "\"coins\": -1e30"), "coins: out of range"},
        {with("\"coins\": 4321", "\"coins\": 18446744073709551615"), "coins: out of range"},
        {with("\"coins\": 4321", "\"coins\": 4321.0"), "coins: must be a whole number written without a fraction"},
        {with("[0, 3, 6,", "[1e30, 3, 6,"), "props[0]: out of range: must be 0 to 99999"},
        {with("[0, 3, 6,", "[100000, 3, 6,"), "props[0]: must be 0 to 99999, not 100000"},
        {with("\"score\": 1000", "\"score\": 1000000000"), "levels[0].score: must be 0 to 999999999"},
        {with("\"giftCount\": 2", "\"giftCount\": 1000000"), "giftCount: must be 0 to 999999"},
        // The set as a whole: the current level is open to play, and stars are only won on open levels.
        {with("\"bestLevel\": 210", "\"bestLevel\": 3"),
         "currentLevel: level 34 is past the unlocked levels (bestLevel is 3)"},
        {with("\"bestLevel\": 210", "\"bestLevel\": 209"),
         "levels[6].stars: level 210 has stars (3) but is not unlocked (bestLevel is 209)"},
        {with("\"bestLevel\": 210", "\"bestLevel\": 33"),
         "levels[5].stars: level 34 has stars (1) but is not unlocked (bestLevel is 33)"},
    };
    const auto before = seasonFiles(source);
    for (const Case& c : cases) {
        // Fresh strings for each case keep a message from an earlier refusal from satisfying this
        // one.
        std::string error, backup;
        EXPECT_FALSE(ProgressTransfer::importInto(source, c.json, error, backup)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected \"" << c.message << "\", got \"" << error << "\"";
        EXPECT_TRUE(backup.empty());
    }
    // Compared once after all cases, since a write by any one of them would leave a difference.
    EXPECT_EQ(seasonFiles(source), before);
    int folders = 0;
    // is_directory adds 0 or 1 for each entry; a backup would show up here as a folder.
    for (const auto& e : fs::directory_iterator(source)) folders += e.is_directory();
    EXPECT_EQ(folders, 0);  // no backup was made for a refused file
}

// The tips seen travel with the progress; a file without them (written before they were carried) leaves the tips
// file as it is, and an unreadable tips file is not exported.
TEST_F(ProgressFiles, TheTipsSeenGoWithTheProgress) {
    // mark writes to the current writable path, which is source, so the export below picks these
    // two ids up from the tips file there.
    SeenTips::mark("leaf");
    SeenTips::mark("prop-double");
    const std::string json = exported(source);
    EXPECT_NE(json.find("\"tipsSeen\": [\"leaf\", \"prop-double\"]"), std::string::npos) << json;
    std::string error, backup;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // import reads the directory. The id bomb is not in the JSON and shows whether the file is
    // replaced or merged.
    std::ofstream(target / SeenTips::kFileName) << "orbveil-tips 1\nbomb\n";
    ASSERT_TRUE(ProgressTransfer::importInto(target.string(), json, error, backup)) << error;
    auto tipsOf = [](const fs::path& dir) {
        std::ifstream in(dir / SeenTips::kFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The two imported ids stand alone: the import replaces the list and does not add to it.
    EXPECT_EQ(tipsOf(target), "orbveil-tips 1\nleaf\nprop-double\n");
    EXPECT_EQ(tipsOf(backup), "orbveil-tips 1\nbomb\n") << "the tips file replaced is kept with the others";

    std::string older = json;
    // Cuts out the whole tipsSeen line with its comma and line break, which leaves valid JSON
    // without the field.
    older.erase(older.find("  \"tipsSeen\""), std::string("  \"tipsSeen\": [\"leaf\", \"prop-double\"],\n").size());
    // The first import left leaf and prop-double here. Going back to bomb makes an untouched file
    // distinguishable from one written again.
    std::ofstream(target / SeenTips::kFileName, std::ios::trunc) << "orbveil-tips 1\nbomb\n";
    ASSERT_TRUE(ProgressTransfer::importInto(target.string(), older, error, backup)) << error << older;
    EXPECT_EQ(tipsOf(target), "orbveil-tips 1\nbomb\n");

    // The header is right but the capital letter breaks the id rule, so the export is refused as a
    // whole instead of leaving the tips out.
    std::ofstream(fs::path(source) / SeenTips::kFileName, std::ios::trunc) << "orbveil-tips 1\nLeaf\n";
    Progress p;
    EXPECT_FALSE(ProgressTransfer::readDirectory(source, p, error));
    EXPECT_NE(error.find("tips.b: unreadable"), std::string::npos) << error;
}

// The daily puzzles played travel with the progress as the tips do: a file without them leaves daily.b as it is,
// and an unreadable daily.b is not exported.
TEST_F(ProgressFiles, TheDailyResultsGoWithTheProgress) {
    // One result per line after the header, in date order. The export drops the header and carries
    // each line as one string in the list.
    const std::string played = "orbveil-daily 1\n2027-03-13 lost 900 0 25\n2027-03-14 won 12340 2 17\n";
    std::ofstream(fs::path(source) / DailyRecord::kFileName) << played;
    const std::string json = exported(source);
    EXPECT_NE(json.find("\"daily\": [\"2027-03-13 lost 900 0 25\", \"2027-03-14 won 12340 2 17\"]"), std::string::npos)
        << json;
    auto dailyOf = [](const fs::path& dir) {
        std::ifstream in(dir / DailyRecord::kFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string error, backup;
    // A date that the JSON does not hold: it must be gone from target afterwards and be found in
    // the backup, so results are replaced, not merged.
    std::ofstream(target / DailyRecord::kFileName) << "orbveil-daily 1\n2027-01-01 won 1 1 1\n";
    ASSERT_TRUE(ProgressTransfer::importInto(target.string(), json, error, backup)) << error;
    EXPECT_EQ(dailyOf(target), played);
    EXPECT_EQ(dailyOf(backup), "orbveil-daily 1\n2027-01-01 won 1 1 1\n") << "the daily file replaced is kept";

    std::string older = json;
    const size_t at = older.find("  \"daily\"");
    ASSERT_NE(at, std::string::npos);
    // Erases from the indent of the daily line through its line break; the + 1 takes in the break
    // itself, so no blank line remains.
    older.erase(at, older.find('\n', at) + 1 - at);
    // A header with no results differs from what the first import wrote, so any rewrite from the
    // older JSON would show.
    std::ofstream(target / DailyRecord::kFileName, std::ios::trunc) << "orbveil-daily 1\n";
    ASSERT_TRUE(ProgressTransfer::importInto(target.string(), older, error, backup)) << error << older;
    EXPECT_EQ(dailyOf(target), "orbveil-daily 1\n");

    // A line that is no result makes readDirectory fail and name the file.
    std::ofstream(fs::path(source) / DailyRecord::kFileName, std::ios::trunc) << "orbveil-daily 1\nyesterday\n";
    Progress p;
    EXPECT_FALSE(ProgressTransfer::readDirectory(source, p, error));
    EXPECT_NE(error.find("daily.b: unreadable"), std::string::npos) << error;
}

TEST_F(ProgressFiles, AnUnreadableSaveIsNotExported) {
    // A damaged page stops the export, unlike an absent one, which counts as defaults. Treating it
    // as defaults would carry lost progress over as if it were real.
    std::ofstream(fs::path(source) / "season3.b", std::ios::trunc) << "not the game's encoding";
    Progress p;
    std::string error;
    EXPECT_FALSE(ProgressTransfer::readDirectory(source, p, error));
    EXPECT_NE(error.find("season3.b: unreadable"), std::string::npos) << error;
}

TEST_F(ProgressFiles, ANewerGamesSavesAreNeitherExportedNorReplaced) {
    const std::string json = exported(source);
    // The addition binds tighter than the stream operator, so the file holds the number one above
    // this game's SAVE_VERSION.
    std::ofstream(target / DataManager::saveVersionFileName()) << DataManager::SAVE_VERSION + 1 << "\n";
    const std::string importedOver = (target / DataManager::seasonFileName(0)).string();
    // This text is no readable page either. Since the error expected below is the one about the
    // version, the version has to be checked before the pages are decoded.
    std::ofstream(importedOver) << "a newer game's page";
    Progress p;
    std::string error, backup;
    EXPECT_FALSE(ProgressTransfer::readDirectory(target.string(), p, error));
    EXPECT_NE(error.find("saved by a newer version"), std::string::npos) << error;
    // Cleared so that the next check can't pass on the message left by readDirectory.
    error.clear();
    EXPECT_FALSE(ProgressTransfer::importInto(target.string(), json, error, backup));
    EXPECT_NE(error.find("saved by a newer version"), std::string::npos) << error;
    std::ifstream in(importedOver);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "a newer game's page");
    // Page 14 was not in target before, so its absence shows that the refused import added no
    // file, besides leaving page 0 alone.
    EXPECT_FALSE(fs::exists(target / DataManager::seasonFileName(14)));
    // This game's own version (or none) is no refusal.
    std::ofstream(target / DataManager::saveVersionFileName(), std::ios::trunc) << DataManager::SAVE_VERSION;
    // Page 0 still holds the unreadable text, yet the import succeeds: files about to be replaced
    // need not be decodable.
    EXPECT_TRUE(ProgressTransfer::importInto(target.string(), json, error, backup)) << error;
}

TEST_F(ProgressFiles, AMissingDirectoryIsRefused) {
    std::string error, backup;
    const std::string json = exported(source);
    EXPECT_FALSE(ProgressTransfer::importInto((target / "nowhere").string(), json, error, backup));
    EXPECT_NE(error.find("nowhere: no such directory"), std::string::npos) << error;
    // A path that does not exist and a path that is a file get separate messages, and the first
    // must not also carry the second's words.
    EXPECT_EQ(error.find("not a directory"), std::string::npos) << error;
    // A file where the directory should be is named as such.
    std::ofstream(target / "plain") << "x";
    EXPECT_FALSE(ProgressTransfer::importInto((target / "plain").string(), json, error, backup));
    EXPECT_NE(error.find("plain: not a directory"), std::string::npos) << error;
}

// The accepting side of the limits in the refusal test: each case sits on the last allowed value,
// and must survive import and export unchanged.
TEST_F(ProgressFiles, TheEdgesOfAConsistentSetAreAccepted) {
    Progress saved;
    std::string error;
    ASSERT_TRUE(ProgressTransfer::readDirectory(source, saved, error)) << error;
    struct Case {
        const char* what;
        std::function<void(Progress&)> edit;
    };
    const Case cases[] = {
        {"level 210 won",
         [](Progress& p) {
             // 211 is one past the last level and stands for every level won; the current level
             // itself stops at 210.
             p.bestLevel = 211;
             p.currentLevel = 210;
         }},
        {"the current level one past the unlocked ones, stars on the last unlocked one",
         [](Progress& p) {
             // Starts from an empty Progress because the saved one has stars on level 210, which
             // would be refused with bestLevel at 34.
             p = Progress{};
             p.bestLevel = 34;
             p.currentLevel = 35;
             // The arrays count from 0, so index 33 is level 34, the last one unlocked here.
             p.stars[33] = 3;
             // Index 34 is level 35, which is not unlocked. A score there is accepted, since the
             // rule about locked levels looks at stars.
             p.scores[34] = 9;
         }},
        {"the lowest balance", [](Progress& p) { p.coins = -99999; }},
        {"the highest balance", [](Progress& p) { p.coins = 99999; }},
        {"the highest score", [](Progress& p) { p.scores[0] = 999999999; }},
        {"the most gifts", [](Progress& p) { p.giftCount = 999999; }},
        {"a full stock", [](Progress& p) { p.props[11] = 99999; }},
    };
    for (const Case& c : cases) {
        // Each case edits its own copy, so that one case's values don't reach the next.
        Progress p = saved;
        c.edit(p);
        const std::string json = ProgressTransfer::toJson(p);
        std::string backup;
        EXPECT_TRUE(ProgressTransfer::importInto(target.string(), json, error, backup)) << c.what << ": " << error;
        EXPECT_EQ(exported(target), json) << c.what;
    }
}

}  // namespace
