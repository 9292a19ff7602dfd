// SPDX-License-Identifier: MIT
// Aiming, flight and resolution of a shot on the play screen (PlayLayer).
#include "play/PlayLayer.h"

#include "PlayTestSupport.h"

#include "play/Cannon.h"
#include "screens/GameOver.h"

#include <gtest/gtest.h>

namespace {

// Checks on a running play screen how a touch becomes a path, how the shot flies and what its
// landing does to board, score, combo and game state. The fixture starts the level that has no
// bubbles, lays a field from strings and forces the loaded colour, so the outcome depends on the
// layout and the touch point. Path tests call calculatePath and drawPath directly; flight tests go
// through real touches and stop stepping once the flight is over. Falls, banners, reloads and
// result panels come later, so those tests step on before checking them.
constexpr int kEmptyLevel = 2;  // 12 shots, no bubbles

// A running play screen whose field is laid out by the test, with a loaded cannon, ready to aim.
class ShotOnPlayScreen : public orbveil_test::PlayScreen {
protected:
    using Cells = std::vector<std::pair<int, int>>;
    // Each string is a row from the ceiling down and each character a column, so "C....3" puts a
    // candy in column 0 and a 3 in column 5. Rows may be short or empty. Characters past MAX_COLS
    // are dropped, but rows are not cut, so the caller must keep them within the board.
    PlayLayer* ready(const std::vector<std::string>& rows, BUBBLE_TYPE shot) {
        PlayLayer* pl = start(kEmptyLevel);
        harness.stepSeconds(1.0f);  // opening scroll, pre-level offer opened and declined
        pl->isAimLineOn = false;    // this test level is one of the first five: its free AimLine was used
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size() && c < MAX_COLS; ++c) {
                const char ch = rows[r][c];
                if (ch == '.') continue;
                // A digit is cast straight to the enum, so '3' matches a B_3 shot. 'C' is a candy
                // in the colour B_1, so a B_1 shot would count it as its own colour.
                BUBBLE_TYPE kind = ch == 'T'   ? B_TRANSPARENT
                                   : ch == 'B' ? B_BOMB
                                   : ch == 'S' ? B_STONE_1
                                   : ch == 'C' ? B_1
                                               : static_cast<BUBBLE_TYPE>(ch - '0');
                Bubble* b = Bubble::create(kind, ch == 'C', false);
                const RowCol rc(static_cast<int>(r), static_cast<int>(c));
                b->setRowCol(rc);
                b->setPosition(BubbleManager::getPositionByRowCol(rc));
                pl->bar->addChild(b);
                pl->board[r][c] = b;
                pl->lowestRow = std::max(pl->lowestRow, static_cast<int>(r));
                // The counts must follow the layout because a field with no candy is won by the
                // first shot. That is why most layouts carry a 'C' in column 0, out of the line of
                // fire.
                if (ch == 'C') pl->candyCount += 1, pl->candyTotal += 1;
                if (kind == B_STONE_1) pl->stoneBubbles.emplace_back(b);
            }
        pl->highestRow = pl->getHighestRowByLowest(pl->lowestRow);
        // The cannon found no colour to load while the field was empty, so loading is asked for
        // again now that bubbles are there; the step after it lets the ball arrive.
        pl->cannon->generateWaitBubble();
        harness.stepSeconds(0.2f);
        EXPECT_TRUE(pl->cannon->hasReady());
        // Replaces the colour the cannon picked, so the test decides what is fired. The guard is
        // needed because the EXPECT above does not stop the test when no ball is ready.
        if (pl->cannon->getReadyBall()) pl->cannon->getReadyBall()->changeTo(shot);
        // Cues from the opening and the loading are dropped, so later cue counts belong to the
        // shot alone.
        SoundManager::playedCues().clear();
        return pl;
    }
    // Touch at a screen point and release it; then let the flight run out.
    void shoot(PlayLayer* pl, float x, float y) {
        harness.touchDown(x, y);
        harness.touchUp(x, y);
        // Stops on the frame the state leaves GS_FLYING, so callers see the board just after
        // landing, with falls still under way. If the touch fired nothing, no frame is stepped.
        for (int i = 0; i < 300 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
    }
    // Cells come out row by row, then by column; an expected list must use the same order to
    // compare equal.
    static Cells cells(PlayLayer* pl) {
        Cells out;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c)
                if (pl->board[r][c]) out.emplace_back(r, c);
        return out;
    }
};

TEST_F(ShotOnPlayScreen, TouchBelowTheLineGivesNoPathAndFiresNothing) {
    PlayLayer* pl = ready({"C....3"}, B_3);
    const float cy = pl->visibleSize.height * 0.5f - 427;
    const ov::Vec2 o = pl->cannonOrigin();
    // Both points share the same x offset, so height alone decides: the limit lies between 91.4
    // and 91.5 above the cannon's origin.
    EXPECT_TRUE(pl->isValidTouch({o.x + 10, o.y + 91.5f}, o));
    EXPECT_FALSE(pl->isValidTouch({o.x + 10, o.y + 91.4f}, o));
    harness.touchDown(200, cy + 91);
    EXPECT_TRUE(pl->pathPoints.empty());
    harness.touchUp(200, cy + 91);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(pl->bulletNumber, 12);
}

TEST_F(ShotOnPlayScreen, StraightUpEndsAtTheCeiling) {
    PlayLayer* pl = ready({"C"}, B_3);
    pl->calculatePath({360, 900});
    ASSERT_GE(pl->pathPoints.size(), 2u);
    // The path ends with the first point above -25. As the point before it is at or below -25 and
    // a step is 24, the last one lies no higher than -1.
    EXPECT_GT(pl->pathPoints.back().position.y, -25.0f);
    EXPECT_LE(pl->pathPoints[pl->pathPoints.size() - 2].position.y, -25.0f);
    EXPECT_TRUE(pl->collisionRowCol.invalid);
    // The first point is two steps from the cannon; every step is 24 units.
    const ov::Vec2 o = pl->cannonOrigin();
    EXPECT_NEAR(pl->pathPoints[0].position.y - o.y, 48.0f, 0.01f);
    EXPECT_NEAR(pl->pathPoints[1].position.y - pl->pathPoints[0].position.y, 24.0f, 0.01f);
}

TEST_F(ShotOnPlayScreen, LeftWallBouncesTheStepOntoTheWallLine) {
    PlayLayer* pl = ready({"C"}, B_3);
    pl->calculatePath({40, 500});
    auto wall = std::find_if(pl->pathPoints.begin(), pl->pathPoints.end(),
                             [](const MyPathPoint& p) { return p.type == PT_BORDER; });
    ASSERT_NE(wall, pl->pathPoints.end());
    // The point that meets the wall is put exactly on the wall line, not left beyond it, and the
    // next one already heads right.
    EXPECT_FLOAT_EQ(wall->position.x, 31.5f);
    ASSERT_NE(wall + 1, pl->pathPoints.end());
    EXPECT_GT((wall + 1)->position.x, wall->position.x);
    // The flight direction is the last segment's, after every bounce.
    const auto& points = pl->pathPoints;
    const size_t n = points.size();
    ASSERT_GE(n, 2u);
    // A border point is moved onto the wall line, so a segment touching one is not a plain step
    // and is left out of the comparison.
    if (points[n - 1].type != PT_BORDER && points[n - 2].type != PT_BORDER) {
        EXPECT_EQ(points[n - 1].position.x > points[n - 2].position.x, pl->flightDirection.x > 0);
    }
}

TEST_F(ShotOnPlayScreen, ShortLineShowsAtMostSixDotsAndStopsAtTheBounce) {
    PlayLayer* pl = ready({"C"}, B_3);
    auto shown = [pl] {
        return std::count_if(pl->pathDots.begin(), pl->pathDots.end(), [](const auto& d) { return d->isVisible(); });
    };
    pl->calculatePath({360, 900});
    pl->drawPath();
    EXPECT_EQ(shown(), 6);
    // Dots sit on every third path point, counted from the cannon: dot 5 is on point 5 * 3 = 15.
    EXPECT_EQ(pl->pathDots[5]->getPosition(), pl->pathPoints[15].position);
    pl->calculatePath({120, 320});  // a shallow aim: the wall comes within a few steps
    pl->drawPath();
    auto wall = std::find_if(pl->pathPoints.begin(), pl->pathPoints.end(),
                             [](const MyPathPoint& p) { return p.type == PT_BORDER; });
    ASSERT_NE(wall, pl->pathPoints.end());
    const long wallIndex = wall - pl->pathPoints.begin();
    // Dots cover points 0, 3, 6 and so on up to the wall point. A wall at index 7 gives 7 / 3 + 1
    // = 3 dots; from index 15 on the limit of 6 holds.
    EXPECT_EQ(shown(), std::min<long>(6, wallIndex / 3 + 1));
}

TEST_F(ShotOnPlayScreen, AimLineShowsTheWholePathAndLiftsTheTarget) {
    PlayLayer* pl = ready({"C....3"}, B_3);
    pl->isAimLineOn = true;
    pl->calculatePath({360, 900});
    pl->drawPath();
    ASSERT_FALSE(pl->collisionRowCol.invalid);
    Bubble* target = pl->board[pl->collisionRowCol.row][pl->collisionRowCol.col];
    ASSERT_NE(target, nullptr);
    EXPECT_FLOAT_EQ(target->getScale(), 1.1f);
    // Rounds up, to count the path points whose index is a multiple of 3: 31 points give 33 / 3 =
    // 11, for indices 0 to 30. A long path can need more dots than exist, hence the minimum below.
    const size_t multiples = (pl->pathPoints.size() + 2) / 3;
    const long shown =
        std::count_if(pl->pathDots.begin(), pl->pathDots.end(), [](const auto& d) { return d->isVisible(); });
    EXPECT_EQ(static_cast<size_t>(shown), std::min(multiples, pl->pathDots.size()));
    // Dot 0 sits at the far end.
    const size_t lastMultiple = (pl->pathPoints.size() - 1) / 3 * 3;
    EXPECT_EQ(pl->pathDots[0]->getPosition(), pl->pathPoints[lastMultiple].position);
    harness.touchDown(360, 900);
    harness.touchUp(360, 900);
    EXPECT_EQ(pl->gameState, GS_FLYING);
    // Firing must undo the enlargement made while aiming, or the target would stay at 1.1.
    EXPECT_FLOAT_EQ(target->getScale(), 1.0f);
}

TEST_F(ShotOnPlayScreen, TransparentBubbleNeitherStopsNorTargetsThePath) {
    PlayLayer* pl = ready({"C....3", ".....", "", ".....T"}, B_4);
    pl->calculatePath({360, 900});
    ASSERT_FALSE(pl->collisionRowCol.invalid);
    EXPECT_EQ(pl->collisionRowCol.row, 0);
    shoot(pl, 360, 900);
    EXPECT_EQ(pl->board[3][5], nullptr);  // broken on the way
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(pl->bulletNumber, 11);
}

TEST_F(ShotOnPlayScreen, OneOfItsColourBesideItBurstsNothing) {
    PlayLayer* pl = ready({"C....34"}, B_3);
    pl->comboCount = 2;
    shoot(pl, 360, 900);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(pl->comboCount, 0);
    // The candy, the 3, the 4 and the landed ball. Two 3s are too few to burst, so the shot stays
    // in row 1 and the running combo falls back to 0.
    EXPECT_EQ(cells(pl).size(), 4u);
    EXPECT_EQ(pl->lowestRow, 1);
    EXPECT_EQ(orbveil_test::cueCount("bubble_hit"), 1);
    EXPECT_EQ(pl->bumpCount, 3);  // the landed bubble and its two neighbours
    harness.stepSeconds(0.3f);
    EXPECT_EQ(pl->bumpCount, 0);
}

TEST_F(ShotOnPlayScreen, ThreeOfAColourBurstAndWhatTheyHeldFalls) {
    PlayLayer* pl = ready({"C....33.1", "......2"}, B_3);
    shoot(pl, 360, 900);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(pl->comboCount, 1);
    // The 2 in row 1 hung from the burst 3s, so it has left the board already although it is still
    // falling. The 1 in column 8 stays because it is in the top row.
    EXPECT_EQ(cells(pl), (Cells{{0, 0}, {0, 8}}));
    EXPECT_EQ(pl->fallingCount, 1);
    harness.stepSeconds(3.0f);
    // Three burst bubbles at 10 and one fallen at 20 make 50.
    EXPECT_EQ(pl->getScore(), 3 * 10 + 20);
    EXPECT_EQ(pl->fallingCount, 0);
}

TEST_F(ShotOnPlayScreen, ThirdMatchInARowShowsTheCombo) {
    PlayLayer* pl = ready({"C....33.1"}, B_3);
    // Stands for two earlier matches, so this single burst is the third and brings the banner with
    // its 100 points.
    pl->comboCount = 2;
    shoot(pl, 360, 900);
    EXPECT_EQ(pl->comboCount, 3);
    EXPECT_EQ(orbveil_test::cueCount("combo"), 1);
    harness.stepSeconds(1.5f);  // the banner adds its bonus when it ends
    EXPECT_EQ(pl->getScore(), 3 * 10 + 100);
}

TEST_F(ShotOnPlayScreen, BombShotBurstsItselfAndItsSurroundings) {
    PlayLayer* pl = ready({"C....12.1", ".....45"}, B_BOMB);
    shoot(pl, 360, 900);
    EXPECT_EQ(orbveil_test::cueCount("bomb"), 1);
    EXPECT_EQ(pl->board[0][5], nullptr);
    EXPECT_EQ(pl->board[0][6], nullptr);
    EXPECT_EQ(pl->board[1][5], nullptr);
    EXPECT_NE(pl->board[0][0], nullptr);
    // A bomb's burst counts towards the combo as a colour match does.
    EXPECT_EQ(pl->comboCount, 1);
}

TEST_F(ShotOnPlayScreen, LevelWithoutCandiesIsWonByTheFirstShot) {
    PlayLayer* pl = ready({".....34"}, B_5);
    shoot(pl, 360, 900);
    EXPECT_EQ(pl->gameState, GS_WON);
    EXPECT_TRUE(cells(pl).empty());  // the rest of the field drops
    EXPECT_EQ(pl->cannon->getWaitingBall(), nullptr);
    // Once nothing falls, the 11 shots left fly off as bonus shots, 60 points each.
    harness.stepSeconds(6.0f);
    // The bonus shots count down the label but leave bulletNumber at what the winning shot left,
    // 12 - 1 = 11.
    EXPECT_EQ(pl->bulletNumber, 11);
    EXPECT_EQ(pl->bulletLabel->getString(), "0");
    EXPECT_EQ(pl->bonusShotCount, 0);
    // The 3, the 4 and the landed 5 fall rather than burst, so they give 20 each: 60 + 660 = 720.
    EXPECT_EQ(pl->getScore(), 3 * 20 + 11 * 60);
    // The result panel follows 0.6 s after the last bonus shot's level end.
    auto* result = harness.findFirst<GameOver>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWon());
}

TEST_F(ShotOnPlayScreen, LandingInRow90LosesAfterTheReload) {
    // Fills rows 0 to 89 in column 5, so a shot that sticks below them lands in row 90. It is a
    // B_2 among 1s, so nothing bursts and shortens the column.
    std::vector<std::string> rows(90, ".....1");
    rows[0] = "C....1";
    PlayLayer* pl = ready(rows, B_2);
    pl->moveBarToRightPosition();
    harness.stepSeconds(15.0f);
    // The shot has to wait until the scroll to the column's lower end is over.
    ASSERT_FALSE(pl->isBarMoving);
    shoot(pl, 360, 900);
    EXPECT_EQ(pl->lowestRow, 90);
    EXPECT_EQ(pl->gameState, GS_READY);  // the reload and the scroll still run
    harness.stepSeconds(0.5f);
    EXPECT_TRUE(pl->cannon->hasReady());
    EXPECT_EQ(pl->gameState, GS_READY);
    harness.stepSeconds(0.5f);
    EXPECT_EQ(pl->gameState, GS_FAILED);
    harness.stepSeconds(0.7f);
    auto* result = harness.findFirst<GameOver>();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWon());
}

TEST_F(ShotOnPlayScreen, TouchDuringTheOpeningScrollFiresNothing) {
    // Uses start rather than ready, which would step past the opening scroll. A touch in this
    // phase speeds the scroll up until it is released, and no shot is spent.
    PlayLayer* pl = start(1);
    harness.touchDown(360, 900);
    EXPECT_TRUE(pl->isFastScroll);
    harness.touchUp(360, 900);
    EXPECT_FALSE(pl->isFastScroll);
    EXPECT_EQ(pl->bulletNumber, 40);
    EXPECT_EQ(pl->gameState, GS_OPENING);
}

}  // namespace
