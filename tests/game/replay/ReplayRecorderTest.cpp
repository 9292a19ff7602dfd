// SPDX-License-Identifier: MIT
// Recording level attempts and playing them back: twenty games over different levels end on the same dump, the
// files kept on disk, and replays that must not be played (a changed level file).
#include "replay/ReplayRecorder.h"

#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DailyRecord.h"
#include "persistence/LevelData.h"
#include "persistence/PastedLevel.h"

#include "persistence/SeenTips.h"

#include "base/GameWide.h"

#include "PlayTestSupport.h"

#include "economy/PropBasket.h"
#include "persistence/StringUtil.h"
#include "presentation/ReduceMotion.h"
#include "qa/PlayDump.h"

#include "input/GamepadKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using orbveil_test::PlayScreen;

// A small generator of the driver's own choices; the game's draws stay with lrand48.
struct Choices {
    uint64_t s;
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    float unit() { return static_cast<float>(next() % 100000) / 100000.0f; }
};

class Replays : public PlayScreen {
protected:
    Replays() {
        ReplayRecorder::reset();
        // The dump is taken the moment the result is decided (a screen that is going cannot be dumped).
        ReplayRecorder::setEndListener([this](const Replay& r) {
            if (r.outcome.result != "left") endDumps.push_back(PlayDump::stateJson());
        });
    }
    ~Replays() override {
        ReplayRecorder::setEndListener(nullptr);
        ReplayRecorder::reset();
    }

    // Steps until the cannon can be aimed, the attempt has ended, or a long wait is over.
    bool waitForTurn() {
        for (int f = 0; f < 1200; ++f) {
            if (!ReplayRecorder::isRecording()) return false;
            PlayLayer* pl = orbveil_test::playOnScreen();
            if (pl && pl->gameState == GS_READY && pl->pendingProps.empty() && pl->cannon->getReadyBall() &&
                PopManager::tippingCnt == 0 && !pl->isLossPending)
                return true;
            harness.stepFrames(1);
        }
        return false;
    }

    /// The angle, of 48 probed, whose path lands next to the most bubbles of the ready bubble's kind.
    static float bestAngle(PlayLayer* pl, Choices& pick) {
        const ov::Vec2 origin = pl->cannon->convertToWorldSpace({0, 0});
        const BUBBLE_TYPE kind = pl->cannon->getReadyBall()->getBType();
        float best = 1.57f;
        int bestScore = -1;
        for (int i = 0; i < 48; ++i) {
            const float a = 0.35f + 2.44f * static_cast<float>(i) / 47.0f;
            pl->calculatePath({origin.x + std::cos(a) * 500, origin.y + std::sin(a) * 500});
            if (pl->pathPoints.empty()) continue;
            const RowCol land = BubbleManager::getRowColByPosition(pl->pathPoints.back().position);
            if (!land.isInField()) continue;
            int score = static_cast<int>(pick.next() % 2);
            for (const RowCol& c : BubbleManager::getAround(land))
                if (c.isInField() && pl->board[c.row][c.col] && pl->board[c.row][c.col]->getBType() == kind) score += 4;
            if (score > bestScore) {
                bestScore = score;
                best = a;
            }
        }
        return best;
    }

    /// Plays level `level` (0-based) with driver choices from `seed`: aims dragged across the field, swaps and
    /// prop uses, all through touches. Returns the recorded attempt.
    Replay playGame(int level, uint64_t seed) {
        DataManager::resetForTests();
        DataManager* data = DataManager::getInstance();
        data->setScoreByLevel(level, 1);  // played before: no tip
        data->setMyCoins(500);
        for (int t = PROP_BUBBLE; t <= PROP_AIMLINE; ++t) data->setPropNumberByType(t, 2);
        srand48(static_cast<long>(seed * 7919 + 17));
        Choices pick{seed};
        PlayLayer* pl = start(level);
        for (int turn = 0; turn < 400 && waitForTurn(); ++turn) {
            pl = orbveil_test::playOnScreen();
            const ov::Vec2 origin = pl->cannon->convertToWorldSpace({0, 0});
            const uint32_t what = pick.next() % 20;
            if (what == 0) {  // swap the two bubbles in the cannon
                Bubble* waiting = pl->cannon->getWaitingBall();
                if (waiting) {
                    Bubble* ready = pl->cannon->getReadyBall();
                    const ov::Vec2 w = pl->cannon->convertToWorldSpace(waiting->getPosition());
                    harness.tap(w.x, w.y);
                    harness.stepFrames(2);
                    swaps += pl->cannon->getReadyBall() == waiting && pl->cannon->getWaitingBall() == ready;
                    continue;
                }
            } else if (what == 1) {  // a prop from the baskets
                const auto type = static_cast<PROP_TYPE>(pick.next() % 4);
                const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[type]->getPosition());
                harness.tap(at.x, at.y);
                harness.stepFrames(3);
                continue;
            }
            // An aim dragged over a few frames, then released: mostly the probed angle whose landing cell touches
            // the most bubbles of the ready kind (the game's own path, as the level bot probes it), else any.
            float angle = 0.35f + pick.unit() * 2.44f;
            if (pick.next() % 4 != 0) angle = bestAngle(pl, pick);
            const float reach = 300 + pick.unit() * 500;
            const ov::Vec2 first{origin.x + std::cos(angle + 0.1f) * reach, origin.y + std::sin(angle + 0.1f) * reach};
            const ov::Vec2 aim{origin.x + std::cos(angle) * reach, origin.y + std::sin(angle) * reach};
            harness.touchDown(first.x, first.y);
            harness.stepFrames(1 + static_cast<int>(pick.next() % 3));
            harness.touchMove(aim.x, aim.y);
            harness.stepFrames(static_cast<int>(pick.next() % 2));
            harness.touchUp(aim.x, aim.y);
            harness.stepFrames(1);
        }
        for (int f = 0; f < 600 && ReplayRecorder::isRecording(); ++f) harness.stepFrames(1);
        return ReplayRecorder::lastAttempt();
    }

    /// Plays `replay` back on a fresh director and progress store; the verdict when it ended.
    ReplayRecorder::Verdict playBack(const Replay& replay) {
        ov::Director::instance().reset();
        DataManager::resetForTests();
        ReplayRecorder::reset();
        srand48(99);  // whatever state the generator is in, the replay brings its own
        bool done = false;
        ReplayRecorder::play(replay, [&done](const ReplayRecorder::Verdict&) { done = true; });
        for (uint32_t f = 0; !done && f < replay.outcome.frame + 100; ++f) harness.stepFrames(1);
        return ReplayRecorder::verdict();
    }

    /// An attempt at level `level` (0-based, played before) left after `frames` frames by the screen going.
    Replay leftAttempt(int level, int frames) {
        DataManager::getInstance()->setScoreByLevel(level, 1);
        start(level);
        harness.stepFrames(frames);
        ov::Director::instance().reset();
        return ReplayRecorder::lastAttempt();
    }

    std::vector<std::string> endDumps;
    int swaps = 0;  // swaps the driver made
};

TEST_F(Replays, TwentyBotGamesReplayToTheSameFinalDump) {
    // Levels from the packaged set, with stones, specials, skulls and long scrolls among them.
    const int levels[] = {5, 9, 13, 22, 28, 36, 41, 49, 57, 64, 72, 88, 95, 108, 121, 137, 149, 166, 183, 204};
    int won = 0, lost = 0, props = 0, steps = 0;
    swaps = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("level " + std::to_string(levels[i]));
        endDumps.clear();
        const Replay recorded = playGame(levels[i] - 1, static_cast<uint64_t>(i) + 1);
        ASSERT_FALSE(ReplayRecorder::isRecording()) << "the game did not end";
        ASSERT_EQ(endDumps.size(), 1u) << recorded.toText();
        const std::string originalDump = endDumps[0];
        won += recorded.outcome.result == "won";
        lost += recorded.outcome.result == "lost";
        for (const ReplayEvent& e : recorded.events) {
            steps += e.kind == ReplayEvent::STEP;
            props += e.kind == ReplayEvent::TOUCH && e.phase == 0 && e.y < 150;
        }
        // Through its text, as a file would carry it.
        Replay read;
        std::string error;
        ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
        endDumps.clear();
        const ReplayRecorder::Verdict v = playBack(read);
        ASSERT_TRUE(v.finished) << "the playback never ended";
        EXPECT_TRUE(v.same) << v.message;
        ASSERT_EQ(endDumps.size(), 1u);
        EXPECT_EQ(endDumps[0], originalDump);
        if (i == 1) {
            // The check has teeth: the same replay with every aim mirrored across the cannon ends elsewhere.
            Replay moved = read;
            for (ReplayEvent& e : moved.events)
                if (e.kind == ReplayEvent::TOUCH && e.y > 300) e.x = 720 - e.x;
            endDumps.clear();
            const ReplayRecorder::Verdict other = playBack(moved);
            EXPECT_FALSE(other.same) << other.message;
            EXPECT_TRUE(endDumps.empty() || endDumps[0] != originalDump);
        }
    }
    // The games reach both ends, with props touched and bubbles swapped on the way.
    EXPECT_GT(swaps, 0);
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    EXPECT_GT(props, 0);
    EXPECT_EQ(steps, 0);  // the harness steps whole frames
}

// A replay keeps the tips seen before its attempt: played back after the player has seen more, it opens the same
// tips, whose closing taps it repeats; played as an older replay (the level tips only) the taps land on the field.
TEST_F(Replays, TheTipsSeenBeforeAnAttemptOpenTheSameTipsOnPlayback) {
    gameWide().levelTipsOnly = false;
    const int colour = LevelData::codeForBubble(B_2, false, false);
    const std::string row =
        std::to_string(colour) + "," + std::to_string(LevelData::codeForBubble(B_LEAF, false, false)) + "," +
        std::to_string(LevelData::codeForBubble(B_BOMB, false, false)) + "," + std::to_string(colour);
    orbveil_test::writeLevel(30, 20, {row, row});
    SeenTips::mark("colour");
    DataManager::getInstance()->setScoreByLevel(30, 1);
    PlayLayer* pl = start(30);
    std::vector<std::string> opened;
    for (int tip = 0; tip < 3; ++tip) {
        harness.stepSeconds(1.0f);
        ov::Node* overlay = harness.findByName("kindTip");
        if (!overlay) break;
        opened.push_back(pl->openTipId);
        ov::Node* close = overlay->getChildByName("panel")->getChildByName("close");
        const ov::Size cs = close->getContentSize();
        const ov::Vec2 at = close->convertToWorldSpace({cs.width / 2, cs.height / 2});
        harness.tap(at.x, at.y);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"leaf", "bomb"}));
    harness.stepSeconds(2.0f);
    harness.tap(360, 900);  // one shot up the middle
    harness.stepSeconds(2.0f);
    ov::Director::instance().reset();
    const Replay recorded = ReplayRecorder::lastAttempt();
    EXPECT_TRUE(recorded.start.tipsKnown);
    EXPECT_EQ(recorded.start.seenTips, std::vector<std::string>{"colour"});
    EXPECT_EQ(SeenTips::all(), (std::vector<std::string>{"bomb", "colour", "leaf"}));

    Replay read;
    std::string error;
    ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
    const ReplayRecorder::Verdict v = playBack(read);
    EXPECT_TRUE(v.same) << v.message;
    EXPECT_FALSE(gameWide().levelTipsOnly) << "the switch is as it was before the playback";

    Replay older = read;
    older.start.tipsKnown = false;
    older.start.seenTips.clear();
    const ReplayRecorder::Verdict other = playBack(older);
    EXPECT_FALSE(other.same) << other.message;
}

TEST_F(Replays, ReducedMotionPlaysAReplayTheSame) {
    // Recorded with full motion, played with reduced motion, on fields that hold lightning, fire and a bomb.
    for (int level : {22, 28, 36}) {
        SCOPED_TRACE(level);
        endDumps.clear();
        const Replay recorded = playGame(level - 1, 7);
        ASSERT_EQ(endDumps.size(), 1u);
        const std::string originalDump = endDumps[0];
        endDumps.clear();
        ReduceMotion::setOn(true);
        const ReplayRecorder::Verdict v = playBack(recorded);
        ReduceMotion::setOn(false);
        EXPECT_TRUE(v.same) << v.message;
        ASSERT_EQ(endDumps.size(), 1u);
        EXPECT_EQ(endDumps[0], originalDump);
    }
}

TEST_F(Replays, RecordingLeavesTheDrawsAsTheyWere) {
    // Reading the generator's state for the recording must not move it.
    srand48(4242);
    const long expected = (lrand48(), lrand48());
    srand48(4242);
    lrand48();
    const uint64_t s = ReplayRecorder::randomState();
    EXPECT_EQ(lrand48(), expected);
    ReplayRecorder::setRandomState(s);
    EXPECT_EQ(lrand48(), expected);
}

TEST_F(Replays, FramesOfMoreThanOneStepAreKeptAndReplayed) {
    DataManager::getInstance()->setScoreByLevel(6, 1);
    start(6);
    harness.stepFrames(5);
    ov::Director::instance().mainLoop(3 * ov::Harness::kFrame);  // a window catching up after a stall
    harness.stepFrames(100);
    ov::Director::instance().reset();  // the screen goes while the level runs: the attempt is left
    const Replay recorded = ReplayRecorder::lastAttempt();
    ASSERT_EQ(recorded.outcome.result, "left");
    int steps = 0;
    for (const ReplayEvent& e : recorded.events)
        if (e.kind == ReplayEvent::STEP) {
            ++steps;
            EXPECT_EQ(e.frame, 6u);  // frames 0 to 5 ran first
            EXPECT_EQ(e.x, 3 * ov::Harness::kFrame);
        }
    EXPECT_EQ(steps, 1);
    const ReplayRecorder::Verdict v = playBack(recorded);
    EXPECT_TRUE(v.same) << v.message;
}

// Attempts played with the keyboard only (arrows, Tab and Shift to swap, S to steady, Space and Return to fire)
// and with a pad only (its buttons and d-pad arrive as the same keys), text round trip included: each plays back
// as recorded.
TEST_F(Replays, KeyboardOnlyAndGamepadOnlyAttemptsPlayBackAsRecorded) {
    using K = ov::KeyCode;
    struct Case {
        const char* name;
        bool pad;
    };
    for (const Case& c : {Case{"keyboard", false}, Case{"gamepad", true}}) {
        SCOPED_TRACE(c.name);
        ov::Director::instance().reset();
        ReplayRecorder::reset();
        DataManager::resetForTests();
        DataManager* data = DataManager::getInstance();
        data->setScoreByLevel(4, 1);  // played before: no tip
        data->setMyCoins(500);
        for (int t = PROP_BUBBLE; t <= PROP_AIMLINE; ++t) data->setPropNumberByType(t, 2);  // no pre-level offer
        srand48(c.pad ? 31 : 17);
        ov::GamepadKeys pad([](K code, bool pressed) { ov::Director::instance().handleKey(code, pressed); });
        auto press = [&](K key, ov::PadButton button) {
            if (c.pad) {
                pad.button(button, true);
                harness.stepFrames(1);
                pad.button(button, false);
            } else {
                harness.keyPress(key);
            }
            harness.stepFrames(1);
        };
        start(4);
        for (int turn = 0; turn < 12 && waitForTurn(); ++turn) {
            for (int i = 0; i < turn % 5; ++i)
                press(turn % 2 ? K::Left : K::Right, turn % 2 ? ov::PadButton::DpadLeft : ov::PadButton::DpadRight);
            if (turn % 4 == 1) press(K::Tab, ov::PadButton::X);
            if (!c.pad && turn % 4 == 2) press(K::Shift, ov::PadButton::X);
            if (!c.pad && turn % 4 == 3) press(K::S, ov::PadButton::X);
            press(turn % 2 || c.pad ? K::Return : K::Space, ov::PadButton::A);
        }
        for (int f = 0; f < 600 && ReplayRecorder::isRecording(); ++f) harness.stepFrames(1);
        ov::Director::instance().reset();  // left, if the level did not end by itself
        const Replay recorded = ReplayRecorder::lastAttempt();
        std::set<int> keys;
        for (const ReplayEvent& e : recorded.events)
            if (e.kind == ReplayEvent::KEY) keys.insert(e.id);
        EXPECT_TRUE(keys.count(static_cast<int>(K::Return)));
        EXPECT_TRUE(keys.count(static_cast<int>(K::Tab)));
        if (!c.pad) {
            EXPECT_TRUE(keys.count(static_cast<int>(K::Shift)));
            EXPECT_TRUE(keys.count(static_cast<int>(K::S)));
        }
        Replay read;
        std::string error;
        ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
        const ReplayRecorder::Verdict v = playBack(read);
        ASSERT_TRUE(v.finished);
        EXPECT_TRUE(v.same) << v.message;
    }
}

// An attempt at a level opened from a code carries that level's text as its file, under the number of the level it
// stood in for: played back after the code was left, it plays on the pasted level, not on the packaged one.
TEST_F(Replays, AnAttemptAtALevelFromACodePlaysBackOnThatLevel) {
    const std::string pasted = DataManager::getInstance()->getLevelData(9);
    ASSERT_FALSE(pasted.empty());
    PastedLevel::begin(pasted);
    const Replay recorded = playGame(4, 3);
    PastedLevel::end();
    EXPECT_EQ(recorded.level, 5);
    EXPECT_EQ(StringUtil::decodeData(recorded.levelFile), pasted);
    EXPECT_NE(recorded.levelHash,
              Replay::crc(StringUtil::encodeData(DataManager::getInstance()->getLevelData(4).c_str())));
    Replay read;
    std::string error;
    ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
    const ReplayRecorder::Verdict v = playBack(read);
    ASSERT_TRUE(v.finished);
    EXPECT_TRUE(v.same) << v.message;
}

// A replay carries the level file it was played on: with the level's file changed since (edited, regenerated),
// it still plays back as recorded, on its own copy. A format-1 replay, which carries none, is refused and says
// which level.
TEST_F(Replays, AReplayPlaysOnTheLevelItCarriesWhenTheFileHasChanged) {
    Replay recorded = leftAttempt(4, 30);
    ASSERT_FALSE(recorded.levelFile.empty());
    EXPECT_EQ(Replay::crc(recorded.levelFile), recorded.levelHash);
    Replay read;
    std::string error;
    ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
    // Another level in the place of level 5, where the game looks first.
    std::filesystem::create_directories(ov::FileUtils::instance().writablePath() + "levelsout");
    std::string other = DataManager::getInstance()->getLevelData(9);
    ASSERT_FALSE(other.empty());
    {
        std::ofstream out(ov::FileUtils::instance().writablePath() + "levelsout/5.b", std::ios::binary);
        out << StringUtil::encodeData(other.c_str());
    }
    DataManager::putWritablePathFirst();
    uint32_t now = 0;
    DataManager::getInstance()->setCurrentLevel(4);
    ASSERT_TRUE(ReplayRecorder::currentLevelHash(now));
    ASSERT_NE(now, recorded.levelHash);
    const ReplayRecorder::Verdict carried = playBack(read);
    ASSERT_TRUE(carried.finished);
    EXPECT_TRUE(carried.same) << carried.message;

    Replay old = read;
    old.formatVersion = 1;
    old.levelFile.clear();
    {
        std::ofstream out(ov::FileUtils::instance().writablePath() + "levelsout/5.b", std::ios::binary);
        out << StringUtil::encodeData(other.c_str());
    }
    DataManager::putWritablePathFirst();
    const ReplayRecorder::Verdict refused = playBack(old);
    ASSERT_TRUE(refused.finished);
    EXPECT_FALSE(refused.same);
    EXPECT_NE(refused.message.find("level 5's file has changed"), std::string::npos) << refused.message;
}

// A daily attempt: the field and the draws are the day's whatever the generator held before, the first shot uses
// up the scored attempt, the replay names the date, and playback makes the puzzle again from it.
TEST_F(Replays, ADailyAttemptIsTheDaysPuzzleAndPlaysBackFromItsDate) {
    const CalendarDate day = *CalendarDate::parse("2027-03-14");
    const levels::DailyPuzzle puzzle = levels::dailyPuzzle(day);
    levels::beginDailyPlay(puzzle);
    // Two starts from other states of the generator meet the same field and the same bubbles in the cannon.
    std::vector<std::string> starts;
    for (long before : {1L, 987654321L}) {
        srand48(before);
        start(0);
        starts.push_back(PlayDump::stateJson());
        ov::Director::instance().reset();
    }
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_FALSE(DailyRecord::scoredUsed(day)) << "no shot fired";

    const Replay recorded = playGame(0, 5);
    ASSERT_FALSE(ReplayRecorder::isRecording()) << "the game did not end";
    EXPECT_EQ(recorded.level, 0);
    EXPECT_EQ(recorded.daily, day);
    EXPECT_EQ(recorded.levelFile, puzzle.bytes);
    const std::optional<DailyResult> scored = DailyRecord::resultFor(day);
    ASSERT_TRUE(scored);
    EXPECT_EQ(scored->state == DailyResult::State::Won, recorded.outcome.result == "won");
    EXPECT_EQ(scored->score, recorded.outcome.score);

    Replay read;
    std::string error;
    ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
    levels::endDailyPlay();  // playback finds the puzzle from the date alone
    const ReplayRecorder::Verdict v = playBack(read);
    ASSERT_TRUE(v.finished);
    EXPECT_TRUE(v.same) << v.message;
    EXPECT_EQ(v.message.rfind("daily 2027-03-14: ", 0), 0u) << v.message;

    // A file whose field is not the one this build makes for its date is refused.
    Replay other = read;
    other.daily = day.next();
    const ReplayRecorder::Verdict refused = playBack(other);
    ASSERT_TRUE(refused.finished);
    EXPECT_FALSE(refused.same);
    EXPECT_NE(refused.message.find("is not the one recorded"), std::string::npos) << refused.message;
}

// A hint shown is noted with its frame, and playback offers the hint again, so the touch on it shows it again.
TEST_F(Replays, AnAttemptWithAHintNotesItAndPlaysBackAsRecorded) {
    gameWide().lostInARow["5"] = PlayLayer::kLossesBeforeHint;
    DataManager::getInstance()->setScoreByLevel(4, 1);  // played before: no tip
    start(4);
    ASSERT_TRUE(waitForTurn());
    PlayLayer* pl = orbveil_test::playOnScreen();
    harness.stepSeconds(1.0f);  // the opening scroll, the pre-level offer opened and declined
    ASSERT_NE(pl->hintButton, nullptr);
    const ov::Vec2 at = pl->convertToWorldSpace(pl->hintButton->getPosition());
    harness.tap(at.x, at.y);
    harness.stepFrames(1);
    ASSERT_TRUE(pl->isHintShownForShot);
    ov::Director::instance().handleKey(ov::KeyCode::Space, true);
    ov::Director::instance().handleKey(ov::KeyCode::Space, false);
    harness.stepFrames(120);
    ov::Director::instance().reset();
    const Replay recorded = ReplayRecorder::lastAttempt();
    int hints = 0;
    for (const ReplayEvent& e : recorded.events) hints += e.kind == ReplayEvent::HINT;
    EXPECT_EQ(hints, 1);
    Replay read;
    std::string error;
    ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
    gameWide().lostInARow.clear();  // another run: no hint would be on offer
    const ReplayRecorder::Verdict v = playBack(read);
    ASSERT_TRUE(v.finished);
    EXPECT_TRUE(v.same) << v.message;
}

TEST_F(Replays, AChangedLevelFileStopsThePlayback) {
    Replay recorded = leftAttempt(4, 30);
    recorded.levelHash ^= 1;
    const ReplayRecorder::Verdict v = playBack(recorded);
    ASSERT_TRUE(v.finished);
    EXPECT_FALSE(v.same);
    EXPECT_NE(v.message.find("has changed since the replay was recorded"), std::string::npos) << v.message;
    EXPECT_EQ(orbveil_test::playOnScreen(), nullptr);  // nothing was started
}

TEST_F(Replays, AViewHeightOutsideThePortraitRangeIsRefusedAndTheEdgesPlay) {
    struct Case {
        float viewHeight;
        bool played;
    };
    const Case cases[] = {{959.5f, false}, {960, true}, {1680, true}, {1680.5f, false}, {405, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewHeight);
        ov::Director::instance().reset();
        Replay recorded = leftAttempt(4, 30);
        recorded.start.viewHeight = c.viewHeight;
        const ReplayRecorder::Verdict v = playBack(recorded);
        ASSERT_TRUE(v.finished);
        const bool refused = v.message.find("outside the 960 to 1680") != std::string::npos;
        EXPECT_EQ(refused, !c.played) << v.message;
        if (c.played) {
            EXPECT_FLOAT_EQ(ov::Director::instance().getVisibleSize().height, c.viewHeight);
        }
    }
}

TEST_F(Replays, ADifferentEndingIsReported) {
    Replay recorded = leftAttempt(4, 40);
    recorded.outcome.score += 10;
    const ReplayRecorder::Verdict v = playBack(recorded);
    ASSERT_TRUE(v.finished);
    EXPECT_FALSE(v.same);
    EXPECT_NE(v.message.find("ended differently"), std::string::npos) << v.message;
}

TEST_F(Replays, TheLastTwentyAttemptsAreKeptOnDisk) {
    ReplayRecorder::setWriting(true);
    for (int i = 0; i < 23; ++i) leftAttempt(4, 2);
    ReplayRecorder::setWriting(false);
    const std::vector<std::string> kept = ReplayRecorder::keptFiles();
    ASSERT_EQ(kept.size(), static_cast<size_t>(ReplayRecorder::KEPT));
    EXPECT_EQ(std::filesystem::path(kept.front()).filename(), "attempt-000004-level-005.txt");
    EXPECT_EQ(std::filesystem::path(kept.back()).filename(), "attempt-000023-level-005.txt");
    // Each is whole (written through a temporary file): it reads back.
    for (const std::string& path : kept) {
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Replay r;
        std::string error;
        EXPECT_TRUE(Replay::parse(text, r, error)) << path << ": " << error;
    }
    // No temporary file is left beside them.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(ReplayRecorder::directory())) files += e.is_regular_file();
    EXPECT_EQ(files, ReplayRecorder::KEPT);
}

TEST_F(Replays, TheLevelEditorIsNotRecorded) {
    ReplayRecorder::setWriting(true);
    DataManager::getInstance()->setScoreByLevel(4, 1);
    PlayLayer* pl = start(4);
    pl->isEditMode = true;
    ov::Director::instance().reset();
    ReplayRecorder::setWriting(false);
    EXPECT_TRUE(ReplayRecorder::keptFiles().empty());
}

}  // namespace

// A player with nothing to take from the pre-level offer (no coins, a level played before) goes straight into the
// level, and so does the replay of that attempt; a file of an older format, recorded when the offer opened before
// every attempt, opens it again on playback.
TEST_F(Replays, ThePreLevelOfferOpensOnPlaybackAsTheFilesFormatRecordedIt) {
    DataManager::getInstance()->setMyCoins(0);
    const Replay recorded = leftAttempt(5, 300);
    ASSERT_EQ(recorded.formatVersion, Replay::FORMAT_VERSION);
    ASSERT_EQ(recorded.start.coins, 0);
    struct Case {
        int format;
        bool offer;
    };
    const Case cases[] = {{1, true}, {3, true}, {Replay::FORMAT_VERSION, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Replay old = recorded;
        old.formatVersion = c.format;
        if (c.format < 2) old.levelFile.clear();
        Replay read;
        std::string error;
        ASSERT_TRUE(Replay::parse(old.toText(), read, error)) << error;
        ov::Director::instance().reset();
        DataManager::resetForTests();
        ReplayRecorder::reset();
        ShoppingLayer::declineAtOnce = false;
        bool done = false, offered = false;
        ReplayRecorder::play(read, [&done](const ReplayRecorder::Verdict&) { done = true; });
        for (uint32_t f = 0; !done && f < read.outcome.frame + 100; ++f) {
            harness.stepFrames(1);
            offered = offered || !harness.findAll<ShoppingLayer>().empty();
        }
        EXPECT_EQ(offered, c.offer);
        // Playback over, the next attempt follows today's rule again.
        ReplayRecorder::reset();
        EXPECT_FALSE(gameWide().offerBeforeEveryAttempt);
    }
}
