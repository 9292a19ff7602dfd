// SPDX-License-Identifier: MIT
#include "WebProgress.h"

#include "GameTestSupport.h"

#include "persistence/DataManager.h"
#include "persistence/ProgressTransfer.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using orbveil_test::TempWritableDir;

// Exercises the export and import of a player's progress through the JSON answers WebProgress
// gives. The fixture saves a known player through the DataManager singleton and a settings file,
// and the tests then call WebProgress on the folder and unpack each answer with read(). A refused
// import is judged by comparing the folder's files before and after, an accepted one by exporting
// again and comparing the texts.
struct Answer {
    bool ok = false;
    std::string text;     // the export's progress text
    std::string message;  // the sentence the page shows
};

// A text or message the answer lacks stays empty, which is how a test sees that none was given.
// The function returns a value, so it can't use the ASSERT macros; the early return keeps a
// non-object answer from being indexed.
Answer read(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    EXPECT_TRUE(d.IsObject() && d.HasMember("ok") && d["ok"].IsBool()) << json;
    Answer a;
    if (!d.IsObject()) return a;
    a.ok = d["ok"].GetBool();
    if (d.HasMember("text")) a.text = d["text"].GetString();
    if (d.HasMember("message")) a.message = d["message"].GetString();
    return a;
}

// Keyed by file name, so two snapshots compare with one == and a failure shows which file differs.
std::map<std::string, std::string> savedFiles(const TempWritableDir& dir) {
    std::map<std::string, std::string> out;
    for (int i = 0; i < DataManager::DOCUMENT_COUNT; ++i)
        out[DataManager::seasonFileName(i)] = dir.read(DataManager::seasonFileName(i));
    out["settings.json"] = dir.read("settings.json");
    return out;
}

// A player's browser save: coins, a few levels won, reduced motion on.
class WebProgressFolder : public ::testing::Test {
protected:
    WebProgressFolder() : settings(dir.file("settings.json")) {
        DataManager* d = DataManager::getInstance();
        d->setMyCoins(640);
        d->setBestLevel(6);
        // The refusal test looks for currentLevel 7 in the exported text, one more than the value
        // set here, so the two must change together.
        d->setCurrentLevel(6);
        for (int l = 0; l < 6; ++l) {
            // Levels 0 to 5 get stars 1, 2, 3, 1, 2, 3 and scores 500 to 505.
            d->setStarByLevel(l, 1 + l % 3);
            d->setScoreByLevel(l, 500 + l);
        }
        d->saveData();
        settings.setReduceMotion(true);
        settings.save();
    }

    // Must stay declared before settings: members are initialised in this order, and the settings
    // path is built from dir.
    TempWritableDir dir;
    ov::DesktopSettings settings;
};

TEST_F(WebProgressFolder, ExportIsTheDataToolsTextWithTheReducedMotionSwitch) {
    const Answer a = read(WebProgress::exportAnswer(dir.path(), settings));
    ASSERT_TRUE(a.ok) << a.message;
    Progress p;
    std::string error;
    ASSERT_TRUE(ProgressTransfer::readDirectory(dir.path(), p, error)) << error;
    // The expected text takes the switch from the fixture's setting, set by hand here.
    p.reduceMotion = true;
    EXPECT_EQ(a.text, ProgressTransfer::toJson(p));
    // Checks one literal value as well, since the comparison above would also pass if both texts
    // lacked the coins.
    EXPECT_NE(a.text.find("\"coins\": 640"), std::string::npos) << a.text;
}

TEST_F(WebProgressFolder, ExportOfAnUnreadableSeasonFileNamesItAndGivesNoText) {
    // Season files count from 0, so this breaks the fourth one. The other files stay good, and the
    // message must still name this one.
    dir.write(DataManager::seasonFileName(3), "{ torn");
    const Answer a = read(WebProgress::exportAnswer(dir.path(), settings));
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.text.empty());
    EXPECT_NE(a.message.find(DataManager::seasonFileName(3)), std::string::npos) << a.message;
}

TEST_F(WebProgressFolder, ImportRefusesABadFileWholeAndChangesNothing) {
    const std::string good = read(WebProgress::exportAnswer(dir.path(), settings)).text;
    // Swaps the first match only. If the searched text is not in the export, find gives npos and
    // replace throws std::out_of_range, so a changed export format stops the test instead of
    // passing off the good text as a bad one.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Apart from the empty text, each case is the good export with a single thing broken, so the
    // refusal can be pinned on that one change.
    const struct {
        const char* what;
        std::string text;
        const char* named;  // in the message
    } cases[] = {
        {"empty", "", "not JSON"},
        {"cut in the middle", good.substr(0, good.size() / 2), "not JSON"},
        {"a current level far past the unlocked one", replaced("\"currentLevel\": 7", "\"currentLevel\": 50"),
         "currentLevel"},
        {"coins of the wrong kind", replaced("\"coins\": 640", "\"coins\": \"many\""), "coins"},
        {"a reduced-motion switch that is no switch", replaced("\"reduceMotion\": true", "\"reduceMotion\": 2"),
         "reduceMotion"},
    };
    const auto before = savedFiles(dir);
    for (const auto& c : cases) {
        // Starts as true so that the call has to clear it; a flag left untouched would fail the
        // check below.
        bool imported = true;
        const Answer a = read(WebProgress::importAnswer(dir.path(), c.text, settings, imported));
        EXPECT_FALSE(a.ok) << c.what;
        EXPECT_FALSE(imported) << c.what;
        EXPECT_NE(a.message.find(c.named), std::string::npos) << c.what << ": " << a.message;
        EXPECT_NE(a.message.find("Nothing was changed"), std::string::npos) << c.what << ": " << a.message;
        // Compared after each case, so a partial write is blamed on the text that caused it.
        EXPECT_EQ(savedFiles(dir), before) << c.what;
    }
}

TEST_F(WebProgressFolder, ImportMakesTheFileTheProgressAndTheSwitchTheSettings) {
    // Another player's progress, with reduced motion off.
    TempWritableDir other;
    DataManager* d = DataManager::getInstance();
    d->setMyCoins(12);
    d->setBestLevel(1);
    d->setCurrentLevel(1);
    d->setStarByLevel(0, 3);
    d->setScoreByLevel(0, 9000);
    d->saveData();
    ov::DesktopSettings otherSettings(other.file("settings.json"));
    otherSettings.setReduceMotion(false);
    otherSettings.save();
    const std::string text = read(WebProgress::exportAnswer(other.path(), otherSettings)).text;
    ASSERT_FALSE(text.empty());

    // Starts as false, the reverse of the refusal test, so the call has to set it.
    bool imported = false;
    const Answer a = read(WebProgress::importAnswer(dir.path(), text, settings, imported));
    ASSERT_TRUE(a.ok) << a.message;
    EXPECT_TRUE(imported);
    EXPECT_NE(a.message.find("imported"), std::string::npos) << a.message;
    // Equality of the whole text covers the progress and the switch together: the fixture had 640
    // coins and the switch on, the imported text has 12 and off.
    EXPECT_EQ(read(WebProgress::exportAnswer(dir.path(), settings)).text, text);
    // A fresh object loaded from the file shows that the switch reached the disk and did not
    // change only in memory.
    ov::DesktopSettings reread(dir.file("settings.json"));
    reread.load();
    EXPECT_FALSE(reread.reduceMotion());
}

}  // namespace
