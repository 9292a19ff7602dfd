// SPDX-License-Identifier: MIT
#include "persistence/PastedLevel.h"

#include "GameTestSupport.h"

#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include "files/FileUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orbveil_test::TempWritableDir;

class PastedLevels : public ::testing::Test {
protected:
    PastedLevels() {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->setCurrentLevel(4);
    }
    ~PastedLevels() override { PastedLevel::end(); }

    static std::string codeOf(const std::string& text) {
        std::string error;
        std::string code = LevelCode::encode(text, error);
        EXPECT_EQ(error, "");
        return code;
    }
    TempWritableDir dir;
};

}  // namespace

// A good code's level is played in place of the current level's file until it is left; the level file a replay
// carries is its text encoded as a packaged file is.
TEST_F(PastedLevels, AGoodCodeStandsInForTheCurrentLevelUntilItIsLeft) {
    DataManager* data = DataManager::getInstance();
    const std::string packaged = data->getCurrentLevelData();
    const std::string other = data->getLevelData(9);
    ASSERT_FALSE(packaged.empty());
    ASSERT_NE(packaged, other);
    std::string error;
    ASSERT_EQ(PastedLevel::open("  " + codeOf(other) + "\n", error), LevelCode::Fault::NONE) << error;
    EXPECT_TRUE(PastedLevel::isActive());
    EXPECT_EQ(data->getCurrentLevelData(), other);
    EXPECT_EQ(data->getLevelData(4), packaged) << "the packaged file is still there under its number";
    EXPECT_EQ(StringUtil::decodeData(PastedLevel::fileBytes()), other);
    PastedLevel::end();
    EXPECT_FALSE(PastedLevel::isActive());
    EXPECT_EQ(data->getCurrentLevelData(), packaged);
    EXPECT_EQ(PastedLevel::fileBytes(), "");
}

// A bad, cut or tampered code opens nothing and leaves the level that was active (or none) as it was, with one
// message starting "No level opened: " and naming what is wrong.
TEST_F(PastedLevels, ABadCodeOpensNothingAndSaysWhy) {
    DataManager* data = DataManager::getInstance();
    const std::string first = data->getLevelData(9);
    const std::string good = codeOf(data->getLevelData(12));
    std::string tampered = good;
    tampered[good.size() / 2] = tampered[good.size() / 2] == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        std::string code;
        LevelCode::Fault fault;
        const char* says;
    } cases[] = {
        {"empty", "", LevelCode::Fault::NOT_A_CODE, "empty"},
        {"a web address", "https://example.org/#level=", LevelCode::Fault::NOT_A_CODE, "start with ov-"},
        {"cut short", good.substr(0, good.size() - 4), LevelCode::Fault::CUT_SHORT, "cut short"},
        {"one letter changed", tampered, LevelCode::Fault::DAMAGED, "damaged"},
    };
    for (bool withOneOpen : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (withOneOpen ? ", over an open one" : ""));
            PastedLevel::end();
            if (withOneOpen) PastedLevel::begin(first);
            std::string error;
            EXPECT_EQ(PastedLevel::open(c.code, error), c.fault);
            const std::string message = PastedLevel::refusal(error);
            EXPECT_EQ(message.rfind("No level opened: ", 0), 0U) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(PastedLevel::isActive(), withOneOpen);
            EXPECT_EQ(PastedLevel::text(), withOneOpen ? first : "");
        }
    }
}
