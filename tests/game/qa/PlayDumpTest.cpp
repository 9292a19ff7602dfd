// SPDX-License-Identifier: MIT
#include "qa/PlayDump.h"

#include "PlayTestSupport.h"

#include "desktop/DesktopProgram.h"
#include "desktop/ScriptCommands.h"
#include "platform/HostCalls.h"
#include "platform/ScriptRunner.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

using PlayDumpScreen = orbveil_test::PlayScreen;

// Compares the JSON text that PlayDump makes with the live PlayLayer it describes, both by direct
// call and through script commands. Tests bring up a level, step frames so that it settles, parse
// the dump and check it member by member. Levels count from 1 in the flag and in the dump, but
// from 0 in start() and DataManager. Script lines are judged twice: load checks their form,
// advance carries them out.
TEST_F(PlayDumpScreen, LevelFlagPresentsThatLevelOnTheFirstFrame) {
    // Asked for before any scene runs; the level replaces the start-up scene only once frames are
    // stepped.
    PlayDump::startOnFirstFrame(2);                          // what --level 2 asks for
    ov::Director::instance().runScene(ov::Scene::create());  // what the start-up shows first
    harness.stepFrames(2);
    ASSERT_NE(orbveil_test::playOnScreen(), nullptr);
    // Level 2 of the flag is index 1 here.
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 1);
    EXPECT_EQ(orbveil_test::playOnScreen()->lowestRow, 29);  // the tall test level
}

TEST_F(PlayDumpScreen, DumpHoldsThePlayStateAndTheBoard) {
    PlayLayer* pl = start(0);
    harness.stepSeconds(0.5f);
    // Added after the frames have run, so the dump has to read the score at the moment of the
    // call.
    pl->addScore(30);
    rapidjson::Document d;
    d.Parse(PlayDump::stateJson().c_str());
    // Looking up a member is valid only on an object, so a failed parse must stop the test here.
    ASSERT_TRUE(d.IsObject());
    EXPECT_STREQ(d["scene"].GetString(), "play");
    EXPECT_EQ(d["gameState"].GetInt(), 3);
    EXPECT_EQ(d["level"].GetInt(), 1);
    EXPECT_EQ(d["shotsLeft"].GetInt(), 20);
    EXPECT_EQ(d["score"].GetInt(), 30);
    EXPECT_EQ(d["candies"]["left"].GetInt(), 2);
    EXPECT_EQ(d["candies"]["total"].GetInt(), 2);
    EXPECT_EQ(d["lowestRow"].GetInt(), 2);
    EXPECT_EQ(d["highestRow"].GetInt(), pl->highestRow);
    EXPECT_FLOAT_EQ(static_cast<float>(d["bar"]["y"].GetDouble()), pl->bar->getPositionY());
    EXPECT_FLOAT_EQ(static_cast<float>(d["bar"]["restY"].GetDouble()), pl->barTopY);
    EXPECT_FALSE(d["bar"]["moving"].GetBool());
    const rapidjson::Value& board = d["board"];
    // Rows 0 to lowestRow are dumped, so a lowest row of 2 gives 3 rows. The sizes are asserted
    // before the cells are indexed.
    ASSERT_EQ(board.Size(), 3u);
    for (rapidjson::SizeType r = 0; r < board.Size(); ++r) {
        ASSERT_EQ(board[r].Size(), 11u);
        for (rapidjson::SizeType c = 0; c < 11; ++c) {
            const Bubble* b = pl->board[r][c];
            if (!b) {
                // An empty cell is written as null rather than left out, which keeps each column
                // at its own index.
                EXPECT_TRUE(board[r][c].IsNull());
                continue;
            }
            EXPECT_EQ(board[r][c]["kind"].GetInt(), b->getBType());
            EXPECT_EQ(board[r][c]["candy"].GetBool(), b->candyPiece != nullptr);
            EXPECT_EQ(board[r][c]["skull"].GetBool(), b->skullSprite != nullptr);
        }
    }
    // The loop only shows that dump and board agree; these two fixed cells show that the level
    // really holds a candy and a stone to report.
    EXPECT_TRUE(board[1][0]["candy"].GetBool());
    EXPECT_EQ(board[1][5]["kind"].GetInt(), B_STONE_1);
}

TEST_F(PlayDumpScreen, DumpOutsideThePlayScreenNamesOnlyTheScene) {
    ov::Director::instance().runScene(ov::Scene::create());
    harness.stepFrames(1);
    rapidjson::Document d;
    d.Parse(PlayDump::stateJson().c_str());
    ASSERT_TRUE(d.IsObject());
    // No play member exists here, so a reader has to look at "scene" before asking for anything
    // else.
    EXPECT_EQ(d.MemberCount(), 1u);
    EXPECT_STREQ(d["scene"].GetString(), "other");
}

TEST_F(PlayDumpScreen, DumpCommandWritesTheFileOrFailsTheScript) {
    start(2);
    ov::ScriptRunner runner;
    PlayDump::registerCommands(runner);
    // dump takes exactly one path: none or two are refused at load.
    EXPECT_FALSE(runner.load("dump\n"));
    EXPECT_FALSE(runner.load("dump a b\n"));
    ASSERT_TRUE(runner.load("dump " + dir.file("state.json") + "\n"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Finished);
    EXPECT_NE(dir.read("state.json").find("\"scene\":\"play\""), std::string::npos);
    // The form is right, so this loads; the missing directory shows up only when the line runs.
    ASSERT_TRUE(runner.load("dump /nonexistent-dir/state.json\n"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Failed);
    EXPECT_NE(runner.error().find("cannot write"), std::string::npos);
}

TEST_F(PlayDumpScreen, AimHoldsTheTouchSoTheDumpReadsThePathBeforeTheShot) {
    DataManager::getInstance()->setScoreByLevel(0, 100);  // played before: no level tip over the field
    PlayLayer* pl = start(0);
    harness.stepSeconds(1.0f);
    ASSERT_EQ(pl->gameState, GS_READY);
    ov::ScriptRunner runner;
    ov::HostCalls none;
    ov::installStandardCommands(runner, none, nullptr);
    PlayDump::registerCommands(runner);
    EXPECT_FALSE(runner.load("aim 300\n"));
    EXPECT_FALSE(runner.load("aim x 900\n"));
    const std::string file = dir.file("aimed.json");
    // A single advance runs both lines, so the dump is taken while the touch from aim is still
    // down.
    ASSERT_TRUE(runner.load("aim 300 900\ndump " + file + "\n"));
    EXPECT_EQ(runner.advance(), ov::ScriptRunner::Status::Finished);
    rapidjson::Document d;
    d.Parse(dir.read("aimed.json").c_str());
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["gameState"].GetInt(), GS_READY);  // still held: nothing fired
    const rapidjson::Value& path = d["pathPoints"];
    // Equal sizes let one index serve both lists below, and the check for more than zero keeps the
    // loop from passing on an empty path.
    ASSERT_EQ(path.Size(), pl->pathPoints.size());
    ASSERT_GT(path.Size(), 0u);
    for (rapidjson::SizeType i = 0; i < path.Size(); ++i) {
        EXPECT_FLOAT_EQ(static_cast<float>(path[i]["x"].GetDouble()), pl->pathPoints[i].position.x);
        EXPECT_FLOAT_EQ(static_cast<float>(path[i]["y"].GetDouble()), pl->pathPoints[i].position.y);
        EXPECT_EQ(path[i]["type"].GetInt(), pl->pathPoints[i].type);
    }
    // Row and column mean something only when the path ended on a valid cell.
    ASSERT_FALSE(pl->collisionRowCol.invalid);
    EXPECT_EQ(d["collisionRowCol"]["row"].GetInt(), pl->collisionRowCol.row);
    EXPECT_EQ(d["collisionRowCol"]["col"].GetInt(), pl->collisionRowCol.col);
    EXPECT_EQ(d["cannon"]["ready"].GetInt(), pl->cannon->getReadyBallType());
    EXPECT_EQ(d["cannon"]["waiting"].GetInt(), pl->cannon->getWaitingBall()->getBType());
    EXPECT_EQ(d["cannon"]["swapCount"].GetInt(), 0);
    EXPECT_EQ(d["comboCount"].GetInt(), 0);

    // Released at the point that was aimed at, which fires along the dumped path and takes the
    // shots from 20 to 19.
    ASSERT_TRUE(runner.load("up 300 900\n"));
    runner.advance();
    EXPECT_EQ(pl->gameState, GS_FLYING);
    EXPECT_EQ(pl->bulletNumber, 19);
    // Parsing into d again replaces its old contents, so path must not be used from here on.
    d.Parse(PlayDump::stateJson().c_str());
    EXPECT_TRUE(d["cannon"]["ready"].IsNull());  // in flight, the waiting bubble still on its stand
    EXPECT_FALSE(d["cannon"]["waiting"].IsNull());
}

}  // namespace
