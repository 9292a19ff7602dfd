// SPDX-License-Identifier: MIT
// The program's last word on saves: silent when everything is on disk, naming what is lost when it is not.
#include "UnsavedProgress.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(UnsavedProgress, AFailedLastSaveNamesTheLostLevelsAndCoinsAndASaveThatWorksSaysNothing) {
    orbveil_test::TempWritableDir dir;
    EXPECT_EQ(finalSaveReport(), "") << "no progress was read: nothing to say, nothing made";
    EXPECT_EQ(DataManager::existingInstance(), nullptr);

    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(finalSaveReport(), "") << "nothing changed";
    dm->setMyCoins(321);
    dm->setStarByLevel(16, 3);  // level 17, on the second page
    dm->setStarByLevel(0, 1);
    // The first page can be written, the second page and the general file cannot (a full disk).
    ov::FileUtils::instance().setWriteFilter([](const std::string& path) {
        return path.find("season1.b") == std::string::npos && path.find("season14.b") == std::string::npos;
    });
    std::string report;
    {
        orbveil_test::LogCapture log;
        report = finalSaveReport();
    }
    EXPECT_EQ(report.rfind("orbveil: progress NOT saved in " + dir.path() + ": ", 0), 0u) << report;
    for (const char* part : {"levels 16 to 30 (season1.b)", "coins", "unlocked levels", "(season14.b)", "lost"})
        EXPECT_NE(report.find(part), std::string::npos) << part << " in " << report;
    EXPECT_EQ(report.find("season0.b"), std::string::npos) << "the first page was saved: " << report;
    EXPECT_EQ(report.find('\n'), std::string::npos) << "one line";
    EXPECT_TRUE(dir.exists("season0.b"));
    EXPECT_FALSE(dir.exists("season14.b"));

    // Once the disk takes writes again the same call saves the rest and has nothing to say.
    ov::FileUtils::instance().setWriteFilter(nullptr);
    EXPECT_EQ(finalSaveReport(), "");
    DataManager::resetForTests();
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 321);
    EXPECT_EQ(DataManager::getInstance()->getStarByLevel(16), 3);
}
