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

// Runs script lines through a ScriptRunner to check the commands that ScreenCommands registers.
// Each line passes two gates: load accepts or refuses its wording, then advance carries it out and
// reports Finished or Failed. The tip tests need the screen fixture because the command acts on a
// running level, while the digest test shows no screen. Both gates leave their reason in
// runner.error(), which the tests match by a fragment.
class TipCommand : public ScreenTest {};

// "tip ID" is checked at load, like every line: an id that names no tip of a kind or prop is refused there.
TEST_F(TipCommand, OnlyTheIdOfAKindOrPropIsAccepted) {
    struct Case {
        const char* line;
        bool loads;
    };
    // Exactly one id is taken, and its case counts: leaf loads, Leaf does not.
    const Case cases[] = {
        {"tip leaf", true},  {"tip prop-double", true}, {"tip", false},         {"tip leaf bomb", false},
        {"tip goal", false}, {"tip Leaf", false},       {"tip unknown", false}, {"tip -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new runner for each line, so no error text carries over from the line before.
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
    // The id is valid, so the line loads even with no level; only running it fails.
    ASSERT_TRUE(runner.load("tip bomb"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Failed);
    EXPECT_NE(runner.error().find("no level is showing"), std::string::npos) << runner.error();

    DataManager::getInstance()->setCurrentLevel(2);
    ov::Scene* scene = PlayLayer::createScene();
    present(scene);
    // The same runner takes a new script after a failed one.
    ASSERT_TRUE(runner.load("tip bomb"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Finished) << runner.error();
    EXPECT_NE(h.findByName("kindTip"), nullptr);
    // Checks that the tip on show is the one asked for, not just that some tip opened.
    EXPECT_EQ(PlayLayer::inScene(scene)->openTipId, "bomb");
}

// "daily-digest DATE DIGEST" passes only when the date's puzzle is the one the list holds; a bad line is refused at load.
TEST(DailyDigestCommand, PassesOnTheListedDigestAndFailsOnAnyOther) {
    struct Case {
        const char* line;
        bool loads;
        // Compared only for lines that load.
        ov::ScriptRunner::Status status;
        const char* error;
    };
    // The second case gives the first date's digest to the next day, so it loads but fails when
    // run. The refused ones are a day that 2027 lacks (it is no leap year), capital hex digits, 8
    // digits in place of 16, and no digest.
    const Case cases[] = {
        {"daily-digest 2027-01-01 d60c9cc1b5f20c54", true, ov::ScriptRunner::Status::Finished, ""},
        {"daily-digest 2027-01-02 d60c9cc1b5f20c54", true, ov::ScriptRunner::Status::Failed,
         "2027-01-02 makes 1428f1705da4376b, not d60c9cc1b5f20c54"},
        {"daily-digest 2027-02-29 d60c9cc1b5f20c54", false, ov::ScriptRunner::Status::Failed, "expected daily-digest"},
        {"daily-digest 2027-01-01 D60C9CC1B5F20C54", false, ov::ScriptRunner::Status::Failed, "expected daily-digest"},
        {"daily-digest 2027-01-01 d60c9cc1", false, ov::ScriptRunner::Status::Failed, "expected daily-digest"},
        {"daily-digest 2027-01-01", false, ov::ScriptRunner::Status::Failed, "expected daily-digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ov::ScriptRunner runner;
        ScreenCommands::registerCommands(runner);
        ASSERT_EQ(runner.load(c.line), c.loads) << runner.error();
        // A refused line leaves nothing to run, so only its error is checked.
        if (c.loads) {
            EXPECT_EQ(runner.advance(), c.status) << runner.error();
        }
        EXPECT_NE(runner.error().find(c.error), std::string::npos) << runner.error();
    }
}

}  // namespace
}  // namespace orbveil_test
