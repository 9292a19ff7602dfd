// SPDX-License-Identifier: MIT
#include "WebLevelCode.h"

#include "PlayTestSupport.h"

#include "persistence/LevelCode.h"
#include "persistence/PastedLevel.h"
#include "screens/StartScene.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace {

class WebLevelCodes : public orbveil_test::PlayScreen {
protected:
    WebLevelCodes() {
        DataManager::getInstance()->setCurrentLevel(4);
        std::string error;
        level = DataManager::getInstance()->getLevelData(9);
        good = LevelCode::encode(level, error);
        EXPECT_EQ(error, "");
    }
    ~WebLevelCodes() override { PastedLevel::end(); }

    struct Answer {
        bool ok = false;
        std::string message;
    };
    static Answer read(const std::string& json) {
        rapidjson::Document d;
        d.Parse(json.c_str());
        EXPECT_TRUE(d.IsObject() && d.HasMember("ok") && d.HasMember("message")) << json;
        if (!d.IsObject() || !d.HasMember("ok") || !d.HasMember("message")) return {};
        return {d["ok"].GetBool(), d["message"].GetString()};
    }
    std::string level, good;
};

}  // namespace

// A good code waits for the title and then opens its level on the play screen, in place of the current level; a bad
// one answers its one message and, from a link, shows the title; from the menu's paste it leaves the screen alone.
TEST_F(WebLevelCodes, AGoodCodeOpensItsLevelAndABadOneSaysWhy) {
    const struct {
        const char* name;
        bool goodCode;
        bool fromLink;
        const char* says;
        const char* shows;  // after the turn: "play", "title" or "" (the screen as it was)
    } cases[] = {
        {"a pasted code", true, false, "Level opened", "play"},
        {"a link", true, true, "Level opened", "play"},
        {"a pasted bad code", false, false, "No level opened: ", ""},
        {"a bad link", false, true, "No level opened: ", "title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ov::Director::instance().reset();
        PastedLevel::end();
        start(2);  // a packaged level is on screen
        WebLevelCode codes;
        const Answer a = read(codes.offer(c.goodCode ? good : good.substr(0, good.size() / 2), c.fromLink));
        EXPECT_EQ(a.ok, c.goodCode);
        EXPECT_EQ(a.message.rfind(c.says, 0), 0U) << a.message;
        EXPECT_FALSE(PastedLevel::isActive()) << "nothing changes before the game's turn";
        EXPECT_FALSE(codes.takeTurn(false)) << "the title has not shown yet";
        const bool changes = *c.shows != '\0';
        EXPECT_EQ(codes.takeTurn(true), changes);
        EXPECT_FALSE(codes.isWaiting());
        harness.stepSeconds(0.7f);
        const std::string shows = c.shows;
        EXPECT_EQ(PastedLevel::isActive(), shows == "play");
        if (shows == "play") {
            EXPECT_EQ(PastedLevel::text(), level);
            EXPECT_EQ(DataManager::getInstance()->getCurrentLevelData(), level);
        }
        EXPECT_EQ(harness.findFirst<StartScene>() != nullptr, shows == "title");
        if (shows != "title") {
            EXPECT_NE(orbveil_test::playOnScreen(), nullptr) << "a play screen stays or opens";
        }
    }
}
