// SPDX-License-Identifier: MIT
#include "qa/ScreenCommands.h"

#include "ScreenTestSupport.h"
#include "play/PlayLayer.h"

#include "platform/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbveil_test {
namespace {

class TipCommand : public ScreenTest {};

// "tip ID" is checked at load, like every line: an id that names no tip of a kind or prop is refused there.
TEST_F(TipCommand, OnlyTheIdOfAKindOrPropIsAccepted) {
    struct Case {
        const char* line;
        bool loads;
    };
    const Case cases[] = {
        {"tip leaf", true},  {"tip prop-double", true}, {"tip", false},         {"tip leaf bomb", false},
        {"tip goal", false}, {"tip Leaf", false},       {"tip unknown", false}, {"tip -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ov::ScriptRunner runner;
        ScreenCommands::registerCommands(runner);
        EXPECT_EQ(runner.load(c.line), c.loads) << runner.error();
        if (!c.loads) {
            EXPECT_NE(runner.error().find("expected tip ID"), std::string::npos) << runner.error();
        }
    }
}

TEST_F(TipCommand, OpensTheTipOverTheLevelAndFailsWithoutOne) {
    ov::ScriptRunner runner;
    ScreenCommands::registerCommands(runner);
    ASSERT_TRUE(runner.load("tip bomb"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Failed);
    EXPECT_NE(runner.error().find("no level is showing"), std::string::npos) << runner.error();

    DataManager::getInstance()->setCurrentLevel(2);
    ov::Scene* scene = PlayLayer::createScene();
    present(scene);
    ASSERT_TRUE(runner.load("tip bomb"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Finished) << runner.error();
    EXPECT_NE(h.findByName("kindTip"), nullptr);
    EXPECT_EQ(PlayLayer::inScene(scene)->openTipId, "bomb");
}

}  // namespace
}  // namespace orbveil_test
