// SPDX-License-Identifier: MIT
// The hint of a stuck level: on offer after three lost attempts in a row, it turns the cannon to the bot's aim with
// the default aim line, fires nothing, once a shot, and that aim fired does what the bot expected.
#include "play/PlayLayer.h"

#include "ShotTestSupport.h"
#include "base/GameWide.h"
#include "levels/BotStrategy.h"
#include "qa/PlayDump.h"

#include "scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Reads the board, the aim dots and the button straight from the play screen, so each test can
// compare the state before and after a hint.
class PlayHint : public orbveil_test::ShotField {
protected:
    // The empty test level is level 3 as the player counts.
    static constexpr const char* kKey = "3";

    // Counts every occupied cell whatever its kind, so stones and candy bubbles count like
    // colours.
    int bubblesOn() const {
        int n = 0;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) n += pl->board[r][c] != nullptr;
        return n;
    }
    // Copies the live board into the form valueShot() takes. It is a snapshot: take it before the
    // shot is fired, or the landed bubble is already in it.
    levels::BoardView view() const {
        levels::BoardView v;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c)
                if (const Bubble* b = pl->board[r][c]) {
                    v.kind[r][c] = b->getBType();
                    v.candy[r][c] = b->candyPiece != nullptr;
                }
        return v;
    }
    int dotsShown() const {
        int n = 0;
        for (const auto& dot : pl->pathDots) n += dot->isVisible();
        return n;
    }
    // Goes through a real touch at the button's place on the screen instead of calling showHint(),
    // so the button's own handling is tested too. The button must exist.
    void tapHint() {
        const ov::Vec2 at = pl->convertToWorldSpace(pl->hintButton->getPosition());
        harness.tap(at.x, at.y);
        harness.stepFrames(1);
    }
};

// The cases sit on both sides of the limit: 2 losses offer nothing, 3 do, and more than 3 still
// do.
TEST_F(PlayHint, TheButtonComesAfterThreeLostAttemptsInARow) {
    struct Case {
        int lostBefore;
        bool offered;
    };
    const Case cases[] = {{0, false}, {2, false}, {3, true}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lostBefore);
        ov::Director::instance().reset();
        // The counts live in gameWide(), which the Director's reset does not put back, so each
        // case clears them itself. For 0 losses the key then stays absent.
        gameWide().lostInARow.clear();
        if (c.lostBefore > 0) gameWide().lostInARow[kKey] = c.lostBefore;
        open();
        EXPECT_EQ(pl->hintButton != nullptr, c.offered);
    }
}

// Starts at 2 so that a single loss reaches 3. The count has to survive the reset, because the
// second screen reads it when it opens and builds the button from it.
TEST_F(PlayHint, ALossCountsTowardsItAndAWinPutsTheCountBack) {
    gameWide().lostInARow[kKey] = 2;
    open();
    pl->showGameOver(GS_FAILED);
    EXPECT_EQ(gameWide().lostInARow[kKey], 3);
    ov::Director::instance().reset();
    open();
    ASSERT_NE(pl->hintButton, nullptr);
    pl->showGameOver(GS_WON);
    // A win removes the entry. count() is used because reading with [] would insert the key again.
    EXPECT_EQ(gameWide().lostInARow.count(kKey), 0u);
}

// Takes the bot's forecast first, then shows the hint, fires along it and checks the board against
// the forecast.
TEST_F(PlayHint, TheHintsAimFiredDoesWhatTheBotExpected) {
    struct Case {
        const char* what;
        const char* rows[3];
        BUBBLE_TYPE shot;
        bool bursts;  // the bot's best aim bursts a group
    };
    const Case cases[] = {
        {"the group with the candy", {"c1.3344.2c2", "..55.66.22.", "..........."}, B_1, true},
        {"a pair of the shot's colour", {"c..3344..1.", "..55.66.22.", "...1..3...."}, B_6, true},
        {"nothing to burst: it sticks beside its kind", {"c.3.4.5.3.4", "..........", "..........."}, B_7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov::Director::instance().reset();
        gameWide().lostInARow[kKey] = 3;
        open();
        for (int r = 0; r < 3; ++r) putRow(r, c.rows[r]);
        load(c.shot);
        ASSERT_TRUE(waitUntilAimable());
        ASSERT_NE(pl->hintButton, nullptr);
        // The pair holds the angle the barrel must turn to and, second, the landing that
        // valueShot() judges.
        const auto aim = pl->hintAim();
        ASSERT_TRUE(aim);
        const levels::ShotValue expected = levels::valueShot(view(), c.shot, aim->second);
        // Guards the table itself: a field that no longer bursts, or bursts when it should not,
        // would test the wrong situation.
        EXPECT_EQ(expected.burst > 0, c.bursts);
        // Read before the tap, so the checks after it can prove that showing the hint neither
        // spends a shot nor changes the board.
        const int shots = pl->bulletNumber, before = bubblesOn();

        EXPECT_NE(PlayDump::stateJson().find("{\"name\":\"hint\",\"kind\":\"prop\""), std::string::npos)
            << "the dump lists it for scripts";
        tapHint();
        EXPECT_EQ(PlayDump::stateJson().find("\"name\":\"hint\""), std::string::npos) << "gone until the next shot";
        // Turned, shown with the default aim line (a few dots, up to the first wall), and nothing fired.
        EXPECT_TRUE(pl->isHintShownForShot);
        EXPECT_FALSE(pl->hintButton->isVisible());
        EXPECT_NEAR(pl->aimAngle(), aim->first, 1e-3f);
        EXPECT_GT(dotsShown(), 0);
        EXPECT_LE(dotsShown(), 6);
        EXPECT_EQ(pl->bulletNumber, shots);
        EXPECT_EQ(pl->gameState, GS_READY);
        EXPECT_EQ(bubblesOn(), before);
        // Once a shot.
        EXPECT_FALSE(pl->showHint());

        // Fired along it, the shot lands and bursts as the bot said.
        ov::Director::instance().handleKey(ov::KeyCode::Space, true);
        ov::Director::instance().handleKey(ov::KeyCode::Space, false);
        EXPECT_EQ(pl->bulletNumber, shots - 1);
        // The limit of 400 frames keeps a shot that never lands from hanging the test; the
        // assertion after it fails instead.
        for (int i = 0; i < 400 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
        ASSERT_TRUE(waitUntilAimable());
        harness.stepSeconds(1.0f);  // the bursts and falls have run
        // The fired bubble adds one, and it is itself part of the burst count. In the third case
        // the 6 bubbles become 7 when nothing bursts or drops; a burst of 3 with 2 dropped would
        // leave 6 + 1 - 3 - 2 = 2.
        EXPECT_EQ(bubblesOn(), before + 1 - expected.burst - expected.dropped);
        EXPECT_TRUE(pl->hintButton->isVisible()) << "on offer again for the next shot";
    }
}

// The same key is pressed with and without an offer; in both cases it must leave the shots alone.
TEST_F(PlayHint, TheDownKeyShowsItWhenItIsOnOffer) {
    struct Case {
        int lost;
        bool shown;
    };
    const Case cases[] = {{0, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        ov::Director::instance().reset();
        // Here the 0 is stored as an entry, and it has to mean the same as a missing one: no
        // offer.
        gameWide().lostInARow[kKey] = c.lost;
        open();
        putRow(0, "c..3344..1.");
        load(B_3);
        ASSERT_TRUE(waitUntilAimable());
        const float before = pl->aimAngle();
        ov::Director::instance().handleKey(ov::KeyCode::Down, true);
        ov::Director::instance().handleKey(ov::KeyCode::Down, false);
        EXPECT_EQ(pl->isHintShownForShot, c.shown);
        EXPECT_EQ(pl->bulletNumber, 12) << "nothing fired";
        if (!c.shown) {
            // Compared exactly, without a tolerance, since a refused hint must not touch the aim
            // at all. When it is shown the angle is the bot's choice, so none is expected here.
            EXPECT_EQ(pl->aimAngle(), before);
        }
    }
}

}  // namespace
