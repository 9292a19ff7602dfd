// SPDX-License-Identifier: MIT
// Whole shots played through touches on the play screen: aiming edge cases, specials, combos, level end.
#include "play/PlayLayer.h"

#include "ShotTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PlayRules = orbveil_test::ShotField;
using orbveil_test::cueCount;

// ---- Aiming -----------------------------------------------------------------------------------------------------

TEST_F(PlayRules, TouchExactly91AndAHalfAboveTheCannonAimsAndFires) {
    open();
    putRow(0, "c");
    load(B_3);
    const ov::Vec2 c = cannonScreen();
    harness.touchDown(c.x + 40, c.y + 91.4f);
    EXPECT_TRUE(pl->pathPoints.empty());
    harness.touchUp(c.x + 40, c.y + 91.4f);
    EXPECT_EQ(pl->bulletNumber, 12);
    ASSERT_TRUE(waitUntilAimable());
    harness.touchDown(c.x + 40, c.y + 91.5f);
    EXPECT_FALSE(pl->pathPoints.empty());
    harness.touchUp(c.x + 40, c.y + 91.5f);
    EXPECT_EQ(pl->bulletNumber, 11);
    EXPECT_EQ(pl->gameState, GS_FLYING);
}

TEST_F(PlayRules, LeftWallBounceIsFlownThroughX31AndAHalf) {
    open();
    putRow(0, "..........c");
    load(B_3);
    const ov::Vec2 at = along({-0.55f, 0.835f});
    harness.touchDown(at.x, at.y);
    const auto border = std::find_if(pl->pathPoints.begin(), pl->pathPoints.end(),
                                     [](const MyPathPoint& p) { return p.type == PT_BORDER; });
    ASSERT_NE(border, pl->pathPoints.end());
    const MyPathPoint wallPoint = *border;
    EXPECT_FLOAT_EQ(wallPoint.position.x, 31.5f);
    EXPECT_GT(pl->flightDirection.x, 0.0f);  // after the bounce the path runs right
    const MyPathPoint last = pl->pathPoints.back();
    harness.touchUp(at.x, at.y);
    ov::RefPtr<Bubble> flying(pl->shootingBubble);
    ASSERT_TRUE(flying);
    bool passedTheWall = false;
    for (int i = 0; i < 400 && pl->gameState == GS_FLYING; ++i) {
        harness.stepFrames(1);
        passedTheWall |= flying->getPosition() == wallPoint.position;
    }
    EXPECT_TRUE(passedTheWall);
    const RowCol landed = BubbleManager::getRowColByPosition(last.position);
    EXPECT_EQ(pl->board[landed.row][landed.col], flying.get());
    harness.stepSeconds(0.5f);  // after its bump it rests at the centre of its cell
    EXPECT_EQ(flying->getPosition(), BubbleManager::getPositionByRowCol(landed));
}

TEST_F(PlayRules, FirstTestedStepThatHitsGivesOneEndPointAndLandsAtOnce) {
    open();
    putRow(0, "c");
    const ov::Vec2 d = ov::Vec2(0.6f, 0.8f);
    const ov::Vec2 first = pl->cannonOrigin() + d * 24.0f;
    // A bubble within hitting distance of the first tested step, in a cell next to the free cell of that step.
    const RowCol stepCell = BubbleManager::getRowColByPosition(first);
    RowCol target;
    for (const RowCol& c : BubbleManager::getAround(stepCell))
        if (BubbleManager::getPositionByRowCol(c).distance(first) < 50.0f) {
            target = c;
            break;
        }
    ASSERT_FALSE(target.invalid);
    put(target.row, target.col, B_4);
    load(B_3);
    const ov::Vec2 at = along(d);
    harness.touchDown(at.x, at.y);
    ASSERT_EQ(pl->pathPoints.size(), 1u);
    EXPECT_EQ(pl->pathPoints[0].type, PT_END);
    EXPECT_NEAR(pl->pathPoints[0].position.distance(first), 0.0f, 0.01f);
    EXPECT_EQ(pl->collisionRowCol.row, target.row);
    EXPECT_EQ(pl->collisionRowCol.col, target.col);
    harness.touchUp(at.x, at.y);
    harness.stepFrames(1);
    EXPECT_NE(pl->gameState, GS_FLYING);  // resolved on the first frame of the flight
    ASSERT_NE(pl->board[stepCell.row][stepCell.col], nullptr);
    EXPECT_EQ(pl->board[stepCell.row][stepCell.col]->getBType(), B_3);
}

TEST_F(PlayRules, TwoTransparentBubblesBreakOnTheWayAndTheDropRunsWithoutTouchingTheCombo) {
    open();
    putRow(0, "c....3");
    putRow(3, ".....T");
    putRow(5, ".....T");
    putRow(8, "6");  // hangs from nothing: only the drop check takes it away
    load(B_4);
    pl->comboCount = 2;
    shoot({360, 900});
    EXPECT_EQ(pl->board[3][5], nullptr);
    EXPECT_EQ(pl->board[5][5], nullptr);
    EXPECT_EQ(pl->board[8][0], nullptr);  // fell
    EXPECT_EQ(pl->comboCount, 2);
    EXPECT_FALSE(pl->brokeTransparent);  // cleared at the end of the resolution
    EXPECT_EQ(pl->gameState, GS_READY);
}

TEST_F(PlayRules, EndInsideABombCellIsKeptWhileInsideAColourCellItIsTrimmed) {
    open();
    putRow(0, "c....1");
    putRow(1, ".....1");
    const RowCol special(2, 5);
    put(special.row, special.col, B_BOMB);
    load(B_3);
    // Find an aim whose collision point lies inside the special's cell.
    ov::Vec2 aim;
    bool found = false;
    for (float x = 240; x <= 480 && !found; x += 0.25f) {
        pl->calculatePath({x, 900});
        if (!pl->pathPoints.empty() && BubbleManager::getRowColByPosition(pl->pathPoints.back().position) == special) {
            aim = {x, 900};
            found = true;
        }
    }
    ASSERT_TRUE(found);
    const std::vector<MyPathPoint> bombPath = pl->pathPoints;

    // The same aim against a colour bubble in that cell: end points go until the last one is in a free cell.
    ov::RefPtr<Bubble> bomb(pl->board[special.row][special.col]);
    bomb->removeFromParent();
    pl->board[special.row][special.col] = nullptr;
    put(special.row, special.col, B_2);
    pl->calculatePath(aim);
    ASSERT_FALSE(pl->pathPoints.empty());
    EXPECT_LT(pl->pathPoints.size(), bombPath.size());
    const RowCol end = BubbleManager::getRowColByPosition(pl->pathPoints.back().position);
    EXPECT_EQ(pl->board[end.row][end.col], nullptr);
    for (size_t i = 0; i < pl->pathPoints.size(); ++i) EXPECT_EQ(pl->pathPoints[i].position, bombPath[i].position);

    // With the bomb back, a colour shot flown into its cell sets it off and bursts itself.
    pl->board[special.row][special.col]->removeFromParent();
    pl->board[special.row][special.col] = nullptr;
    put(special.row, special.col, B_BOMB);
    shoot(aim);
    EXPECT_EQ(cueCount("bomb"), 1);
    EXPECT_EQ(pl->board[special.row][special.col], nullptr);
    EXPECT_EQ(pl->board[1][5], nullptr);
    EXPECT_NE(pl->board[0][0], nullptr);
    EXPECT_EQ(pl->comboCount, 1);
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c) {
            if (pl->board[r][c]) {
                EXPECT_NE(pl->board[r][c]->getBType(), B_3) << r << "," << c;
            }  // the shot is gone
        }
}

TEST_F(PlayRules, EndInABombCellBesideTheTargetSetsTheBombOffInsteadOfCoveringIt) {
    open();
    putRow(0, "c...1111");
    putRow(1, "....1111");
    putRow(2, "....1B1");
    const RowCol special(2, 5);
    ov::RefPtr<Bubble> bomb(pl->board[special.row][special.col]);
    load(B_3);
    // An aim that ends inside the bomb's cell while the hit is found on a neighbour first.
    ov::Vec2 aim;
    bool found = false;
    for (float x = 0; x <= 720 && !found; x += 0.25f) {
        pl->calculatePath({x, 900});
        found = !pl->pathPoints.empty() && !pl->collisionRowCol.invalid && !(pl->collisionRowCol == special) &&
                BubbleManager::getRowColByPosition(pl->pathPoints.back().position) == special;
        if (found) aim = {x, 900};
    }
    ASSERT_TRUE(found);
    shoot(aim);
    EXPECT_EQ(cueCount("bomb"), 1);
    EXPECT_EQ(pl->board[special.row][special.col], nullptr);
    harness.stepSeconds(1.0f);
    EXPECT_EQ(bomb->getParent(), nullptr);  // burst, not left on screen outside the table
}

// ---- Matches and combos -----------------------------------------------------------------------------------------

TEST_F(PlayRules, ThreeMatchingShotsInARowShowTheComboAndItsBonus) {
    open();
    putRow(0, "c");
    load(B_3);
    for (int shot = 1; shot <= 3; ++shot) {
        ASSERT_TRUE(waitUntilAimable()) << shot;
        put(0, 5, B_3);
        put(0, 6, B_3);
        pl->cannon->getReadyBall()->changeTo(B_3);
        shoot({360, 900});
        EXPECT_EQ(pl->comboCount, shot);
        EXPECT_EQ(pl->board[0][5], nullptr) << shot;
        EXPECT_EQ(cueCount("combo"), shot == 3 ? 1 : 0) << shot;
    }
    harness.stepSeconds(1.5f);  // the banner adds (3 / 3) x 100 when it ends
    EXPECT_EQ(pl->getScore(), 3 * 3 * 10 + 100);
}

// ---- Special shots ----------------------------------------------------------------------------------------------

TEST_F(PlayRules, SuperShotAtTheCeilingRemovesNothing) {
    open();
    putRow(0, "c");
    load(B_SUPER);
    pl->comboCount = 1;
    shoot({360, 900});
    EXPECT_EQ(occupiedCount(), 1);
    EXPECT_EQ(pl->comboCount, 0);
    EXPECT_EQ(pl->shootingBubble, nullptr);
    EXPECT_EQ(pl->gameState, GS_READY);
}

TEST_F(PlayRules, SuperShotAtKindThreeBurstsEveryThreeAndSkullsGrowNothing) {
    open();
    putRow(0, "c....3..439");
    put(1, 2, B_3, false, true);  // a skull mark that would grow bubbles
    put(4, 9, B_3);
    load(B_SUPER);
    shoot({360, 900});
    EXPECT_FALSE(pl->isSkullActive);
    EXPECT_EQ(pl->comboCount, 1);
    harness.stepSeconds(1.5f);
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c) {
            if (pl->board[r][c]) {
                EXPECT_NE(pl->board[r][c]->getBType(), B_3) << r << "," << c;
            }
        }
    // Left: the candy, the 4 and the 9 (nothing grew from the skull).
    EXPECT_EQ(occupiedCount(), 3);
}

TEST_F(PlayRules, ColourfulShotAtAStoneBurstsWithoutEffect) {
    open();
    putRow(0, "c....S");
    load(B_COLORFUL);
    pl->comboCount = 2;
    shoot({360, 900});
    ASSERT_NE(pl->board[0][5], nullptr);
    EXPECT_EQ(pl->board[0][5]->getBType(), B_STONE_1);
    EXPECT_EQ(occupiedCount(), 2);
    EXPECT_EQ(pl->comboCount, 0);
    EXPECT_EQ(pl->stoneBubbles.size(), 1u);
}

// A colourful shot flown straight up into row 0, column 5.
class ColourfulShot : public PlayRules {
protected:
    void fire(const char* row0) {
        open();
        putRow(0, row0);
        load(B_COLORFUL);
        shoot({360, 900});
    }
};

TEST_F(ColourfulShot, TakesTheColourItHitsAndBurstsWithTwoOfIt) {
    fire("c....22");
    EXPECT_EQ(pl->comboCount, 1);
    EXPECT_EQ(pl->board[0][5], nullptr);
    EXPECT_EQ(pl->board[0][6], nullptr);
}

TEST_F(ColourfulShot, TakesTheColourItHitsAndStaysWithoutAMatch) {
    fire("c....24");
    EXPECT_EQ(pl->comboCount, 0);
    ASSERT_NE(pl->board[1][5], nullptr);
    EXPECT_EQ(pl->board[1][5]->getBType(), B_2);
    EXPECT_EQ(pl->lowestRow, 1);
}

TEST_F(PlayRules, LightningShotIntoALightningBubbleClearsThatRow) {
    open();
    putRow(0, "c.3.3.3.3.3");
    putRow(1, "44444L44444");
    putRow(2, "..........5");
    load(B_LIGHTING);
    shoot({360, 900});  // stops against row 1's lightning bubble: that row goes
    for (int c = 0; c < MAX_COLS; ++c) EXPECT_EQ(pl->board[1][c], nullptr) << c;
    EXPECT_EQ(cueCount("lighting"), 1);
    EXPECT_EQ(pl->board[2][10], nullptr);  // fell: nothing held it any more
    EXPECT_NE(pl->board[0][2], nullptr);
    EXPECT_EQ(pl->comboCount, 1);
}

TEST_F(PlayRules, BombShotAtTheCeilingClearsRowsZeroToTwoOnly) {
    open();
    // A corridor up the middle lets the shot reach the ceiling above column 5.
    for (int r = 0; r < 4; ++r) putRow(r, r % 2 == 0 ? "11111..1111" : "11111.11111");
    pl->board[3][0]->removeFromParent();
    pl->board[3][0] = nullptr;
    put(3, 0, B_1, true);
    load(B_BOMB);
    shoot({360, 900});
    EXPECT_EQ(cueCount("bomb"), 1);
    struct Cell {
        int row, col;
        bool gone;
    };
    const Cell cells[] = {
        {0, 2, false}, {0, 3, true},  {0, 4, true},  {0, 7, true},  {0, 8, false},  {1, 2, false},
        {1, 3, true},  {1, 4, true},  {1, 6, true},  {1, 7, false}, {2, 3, false},  {2, 4, true},
        {2, 7, false}, {3, 0, false}, {3, 4, false}, {3, 6, false}, {3, 10, false},
    };
    for (const Cell& c : cells) EXPECT_EQ(pl->board[c.row][c.col] == nullptr, c.gone) << c.row << "," << c.col;
    EXPECT_EQ(pl->comboCount, 1);
}

// A colour shot flown into a special bubble at a side wall of a four-row field; the effect stays in the field.
class SpecialAtTheWall : public PlayRules {
protected:
    using Cells = std::vector<std::pair<int, int>>;
    void hit(const RowCol& special, BUBBLE_TYPE kind, const char* cue, const Cells& gone, const Cells& kept) {
        open();
        putRow(0, "11111111111");
        putRow(1, "22222222222");
        putRow(2, "11111111111");
        putRow(3, ".6.6.c...6.");
        put(special.row, special.col, kind);
        load(B_5);
        ov::Vec2 aim;
        ASSERT_TRUE(findAimAt(special, aim));
        shoot(aim);
        EXPECT_EQ(cueCount(cue), 1);
        for (const auto& [r, c] : gone) EXPECT_EQ(pl->board[r][c], nullptr) << r << "," << c;
        for (const auto& [r, c] : kept) EXPECT_NE(pl->board[r][c], nullptr) << r << "," << c;
        EXPECT_EQ(pl->comboCount, 1);
        EXPECT_EQ(pl->gameState, GS_READY);
    }
};

TEST_F(SpecialAtTheWall, FireInColumn10OfAnOddRowBurnsOnlyColumn10) {
    // From an odd row in column 10 the even rows have no column 11 to burn.
    hit(RowCol(3, 10), B_FIRE, "fire", {{3, 10}, {2, 10}, {1, 10}, {0, 10}}, {{3, 9}, {2, 9}, {1, 9}, {0, 9}});
}

TEST_F(SpecialAtTheWall, BombInColumn0ClearsNothingBeyondTheWallOrThreeRowsUp) {
    hit(RowCol(3, 0), B_BOMB, "bomb", {{3, 0}, {3, 1}, {2, 0}, {2, 1}, {1, 0}},
        {{3, 3}, {3, 5}, {0, 0}, {0, 1}, {0, 5}});
}

TEST_F(PlayRules, AreaEffectsFlashTheirPictureOnTheFieldAndRemoveIt) {
    open();
    putRow(4, "11111111111");
    pl->highestRow = 0;
    Bubble* flame = put(0, 10, B_FIRE);  // out of reach of all three effects
    pl->shootingBubble = flame;          // the fire picture rises from the bubble that set it off
    struct Case {
        const char* frame;
        std::function<bool()> effect;
        ov::Vec2 at, anchor;
        float startX, startY, grown, life;
        const char* cue;
    };
    const ov::Vec2 bombAt = BubbleManager::getPositionByRowCol(RowCol(4, 3));
    const float rowY = BubbleManager::getPositionByRowCol(RowCol(4, 0)).y;
    const Case cases[] = {
        {"bomb_effect_1.png",
         [this] { return BubbleManager::bombBubble(*pl, RowCol(4, 3)); },
         bombAt,
         {0.5f, 0.5f},
         0.3f,
         0.3f,
         1.3f,
         0.5f,
         "bomb"},
        {"fire_effect_4.png",
         [this] { return BubbleManager::explodeSameColBubble(*pl, RowCol(4, 6)); },
         flame->getPosition(),
         {0.5f, 0.0f},
         1.0f,
         1.0f,
         4.0f,
         0.4f,
         "fire"},
        {"lighting_0.png",
         [this] { return BubbleManager::explodeSameRowBubble(*pl, RowCol(4, 8)); },
         {360.0f, rowY},
         {0.5f, 0.5f},
         1.0f,
         0.5f,
         1.0f,
         0.4f,
         "lighting"},
    };
    for (const Case& c : cases) {
        auto picture = [&]() -> ArtSprite* {
            for (ov::Node* child : pl->bar->getChildren())
                if (auto* sprite = dynamic_cast<ArtSprite*>(child); sprite && sprite->getPicture() == c.frame)
                    return sprite;
            return nullptr;
        };
        pl->isSkullActive = true;
        SoundManager::playedCues().clear();
        EXPECT_TRUE(c.effect()) << c.frame;
        EXPECT_FALSE(pl->isSkullActive) << c.frame;
        EXPECT_EQ(cueCount(c.cue), 1) << c.frame;
        ArtSprite* s = picture();
        ASSERT_NE(s, nullptr) << c.frame;
        EXPECT_EQ(s->getPosition(), c.at) << c.frame;
        EXPECT_EQ(s->getAnchorPoint(), c.anchor) << c.frame;
        EXPECT_FLOAT_EQ(s->getScaleX(), c.startX) << c.frame;
        EXPECT_FLOAT_EQ(s->getScaleY(), c.startY) << c.frame;
        harness.stepSeconds(0.21f);
        ASSERT_EQ(picture(), s) << c.frame;
        EXPECT_NEAR(s->getScaleY(), c.grown, 0.001f) << c.frame;
        harness.stepSeconds(c.life);
        EXPECT_EQ(picture(), nullptr) << c.frame;
    }
}

// ---- Level end ---------------------------------------------------------------------------------------------------

TEST_F(PlayRules, LastCandyBurstingWinsEvenWhenTheShotFillsRow90) {
    open();
    for (int r = 0; r < 88; ++r) put(r, 5, B_1);
    put(88, 5, B_2);
    put(89, 5, B_2, true);
    load(B_2);
    pl->moveBarToRightPosition();
    harness.stepSeconds(15.0f);
    ASSERT_TRUE(waitUntilAimable());
    pl->cannon->getReadyBall()->changeTo(B_2);
    shoot({360, 900});
    EXPECT_EQ(pl->candyCount, 0);
    EXPECT_EQ(pl->gameState, GS_WON);
    for (int i = 0; i < 30 && harness.findAll<GameOver>().empty(); ++i) {
        harness.stepSeconds(1.0f);  // far past the 0.8 s a loss would have needed
        ASSERT_EQ(pl->gameState, GS_WON) << i;
    }
    EXPECT_EQ(pl->gameState, GS_WON);
    const auto results = harness.findAll<GameOver>();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]->isWon());
}

TEST_F(PlayRules, NoShotStartsWhileARow90LossIsPending) {
    open();
    put(0, 0, B_1, true);
    for (int r = 1; r < 90; ++r) put(r, 5, B_1);
    put(0, 5, B_1);
    load(B_2);
    pl->moveBarToRightPosition();
    harness.stepSeconds(15.0f);
    ASSERT_TRUE(waitUntilAimable());
    pl->cannon->getReadyBall()->changeTo(B_2);
    shoot({360, 900});
    ASSERT_EQ(pl->lowestRow, 90);
    harness.stepSeconds(0.4f);
    ASSERT_TRUE(pl->cannon->hasReady());
    EXPECT_EQ(pl->gameState, GS_READY);
    const int shots = pl->bulletNumber;
    harness.touchDown(360, 900);
    harness.touchUp(360, 900);
    EXPECT_EQ(pl->bulletNumber, shots);
    harness.stepSeconds(1.5f);
    EXPECT_EQ(pl->gameState, GS_FAILED);
    EXPECT_EQ(harness.findAll<GameOver>().size(), 1u);
}

TEST_F(PlayRules, StarBarFollowsTheRealScoreAroundTheStarThresholds) {
    open();
    pl->fullScore = 1000;
    struct Case {
        int score;
        float percent;
    };
    const Case cases[] = {{760, 76.0f}, {750, 75.0f}, {749, 74.9f}, {500, 50.0f}, {499, 49.9f}, {1500, 100.0f}};
    for (const Case& c : cases) {
        pl->setScore(c.score);
        pl->shownScore = c.score - 1;  // one frame of counting up moves the bar
        harness.stepFrames(1);
        EXPECT_NEAR(pl->starBar->getPercent(), c.percent, 0.01f) << c.score;
    }
}

TEST_F(PlayRules, ScoreIsKeptAsEncodedTextOfItsDecimalValue) {
    open();
    EXPECT_EQ(pl->scoreText, "MA==");
    pl->addScore(10);
    EXPECT_EQ(pl->getScore(), 10);
    EXPECT_EQ(StringUtil::decodeData(pl->scoreText), "10");
    for (const int value : {0, 7, 250, 99999, 2147483647}) {
        pl->setScore(value);
        EXPECT_EQ(pl->getScore(), value);
        EXPECT_EQ(StringUtil::decodeData(pl->scoreText), std::to_string(value));
    }
    pl->setScore(2147483600);
    pl->addScore(100);
    EXPECT_EQ(pl->getScore(), 2147483647);  // held at the top instead of wrapping negative
}

TEST_F(PlayRules, ShotsLabelTurnsRedAtEightAndAnEmptyStandRefills) {
    open();
    putRow(0, "c....3");
    load(B_3);
    pl->cannon->removeWaitBall();
    struct Step {
        int shots;
        bool red;
        bool stand;
    };
    const Step steps[] = {{9, false, false}, {8, true, true}, {9, false, true}};
    for (const Step& s : steps) {
        pl->bulletNumber = s.shots;
        pl->updateBulletNumber(s.shots);
        EXPECT_EQ(pl->bulletLabel->getString(), std::to_string(s.shots));
        EXPECT_EQ(pl->bulletLabel->getColor(), s.red ? ov::Color3B(255, 0, 0) : ov::Color3B(255, 255, 255)) << s.shots;
        EXPECT_EQ(pl->cannon->getWaitingBall() != nullptr, s.stand) << s.shots;
    }
}

TEST_F(PlayRules, CandiesBurstByAShotShowAsCollected) {
    open();
    putRow(0, "c....cc...3");
    pl->updateCandyNumber();
    EXPECT_EQ(pl->candyLabel->getString(), "0");
    load(B_1);
    shoot({360, 900});
    EXPECT_EQ(pl->candyCount, 1);  // counted at the burst
    EXPECT_EQ(pl->gameState, GS_READY);
    harness.stepSeconds(2.0f);  // shown once the candies have flown to the title bar
    EXPECT_EQ(pl->candyLabel->getString(), "2");
}

TEST_F(PlayRules, BonusShotsLeaveAFifthOfASecondApartOnceNothingFalls) {
    open();
    putRow(0, ".....34");
    load(B_5);
    pl->bulletNumber = 4;
    pl->updateBulletNumber(4);
    shoot({360, 900});
    ASSERT_EQ(pl->gameState, GS_WON);
    EXPECT_EQ(pl->bulletLabel->getString(), "3");
    std::vector<std::pair<std::string, int>> changes;  // label text and the frame it appeared on
    int fallEndFrame = -1;
    for (int frame = 0; frame < 600 && changes.size() < 3; ++frame) {
        harness.stepFrames(1);
        if (fallEndFrame < 0 && pl->fallingCount == 0) fallEndFrame = frame;
        const std::string shown = pl->bulletLabel->getString();
        if (shown != (changes.empty() ? "3" : changes.back().first)) changes.emplace_back(shown, frame);
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].first, "2");
    EXPECT_EQ(changes[1].first, "1");
    EXPECT_EQ(changes[2].first, "0");
    EXPECT_GE(changes[0].second, fallEndFrame);  // the bonus waits for the fall
    EXPECT_NEAR(changes[1].second - changes[0].second, 12, 1);
    EXPECT_NEAR(changes[2].second - changes[1].second, 12, 1);
    harness.stepSeconds(3.0f);
    EXPECT_EQ(pl->bonusShotCount, 0);
    EXPECT_EQ(pl->getScore(), 3 * 20 + 3 * 60);  // the two and the landed shot fall
    ASSERT_EQ(harness.findAll<GameOver>().size(), 1u);
}

TEST_F(PlayRules, LevelStartedWithOneShotNeverLoadsTheCannon) {
    constexpr int kLevel = 50;
    const std::string cells = std::to_string(LevelData::codeForBubble(B_1, false, false));
    orbveil_test::writeLevel(kLevel, 1, {cells + "," + cells});
    pl = start(kLevel);
    harness.stepSeconds(2.0f);
    ASSERT_EQ(pl->bulletNumber, 1);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(pl->cannon->getReadyBall(), nullptr);
    EXPECT_EQ(pl->cannon->getWaitingBall(), nullptr);
    harness.touchDown(360, 900);
    harness.touchUp(360, 900);
    EXPECT_EQ(pl->bulletNumber, 1);
    EXPECT_EQ(pl->gameState, GS_READY);
}

// ---- Rules of the field's edges and of busy moments ------------------------------------------------------------

// The path's limits, point by point: the ceiling takes a point above y = -25, the walls move a point beyond
// x = 30.5 or 671 onto x = 31.5 or 670.
TEST_F(PlayRules, CeilingAndWallsStopAtTheirExactLines) {
    open();
    putRow(0, "c");
    load(B_3);
    const ov::Vec2 up(0, 1);
    const std::pair<float, bool> ceiling[] = {{-25.0f, false}, {-24.99f, true}, {-100.0f, false}};
    for (const auto& [y, collides] : ceiling) {
        pl->collisionRowCol = RowCol();
        EXPECT_EQ(pl->isCollision({360, y - 24}, {360, y}, up), collides) << "y " << y;
        EXPECT_TRUE(pl->collisionRowCol.invalid);  // the ceiling names no bubble
    }
    struct Wall {
        float x;
        bool moved;
        float movedTo;
    };
    const Wall walls[] = {{671.0f, false, 671.0f}, {671.01f, true, 670.0f}, {700.0f, true, 670.0f},
                          {30.5f, false, 30.5f},   {30.49f, true, 31.5f},   {5.0f, true, 31.5f}};
    for (const Wall& w : walls) {
        ov::Vec2 direction(w.x > 360 ? 0.6f : -0.6f, 0.8f), from(360, -600), to(w.x, -580);
        EXPECT_EQ(pl->adjustCollisionWithBorder(direction, from, to), w.moved) << "x " << w.x;
        EXPECT_FLOAT_EQ(to.x, w.movedTo) << "x " << w.x;
    }
}

// A transparent bubble beside the flight bursts when a path point passes within 45.75 of its centre.
TEST_F(PlayRules, TransparentBubbleBreaksWhenThePathPassesWithin45AndThreeQuarters) {
    const std::pair<float, bool> cases[] = {{45.7f, true}, {45.75f, true}, {45.8f, false}, {50.0f, false}};
    open();
    putRow(0, "c");
    load(B_3);
    const RowCol cell(3, 4);
    for (const auto& [distance, breaks] : cases) {
        Bubble* glass = put(cell.row, cell.col, B_TRANSPARENT);
        ov::RefPtr<Bubble> keep(glass);
        pl->cannon->shootReadyBall();
        const ov::Vec2 centre = BubbleManager::getPositionByRowCol(cell);
        pl->pathPoints = {MyPathPoint(centre + ov::Vec2(distance, 0), PT_LINE),
                          MyPathPoint(centre + ov::Vec2(distance, 24), PT_LINE),
                          MyPathPoint(centre + ov::Vec2(distance, 48), PT_END)};
        pl->pathIndex = 0;
        harness.stepFrames(1);  // the bubble at the first point
        EXPECT_EQ(pl->board[cell.row][cell.col] == nullptr, breaks) << distance;
        EXPECT_EQ(pl->brokeTransparent, breaks) << distance;
        // Back to a loaded cannon, no flight.
        pl->shootingBubble->removeFromParent();
        pl->shootingBubble = nullptr;
        pl->brokeTransparent = false;
        pl->gameState = GS_READY;
        if (pl->board[cell.row][cell.col]) pl->board[cell.row][cell.col]->removeFromParent();
        pl->board[cell.row][cell.col] = nullptr;
        pl->cannon->moveWaiteToReady();
        harness.stepSeconds(0.2f);
        ASSERT_TRUE(pl->cannon->hasReady());
    }
}

// No aim starts while the field is busy, and a release after a bump began fires nothing.
TEST_F(PlayRules, NoAimWhileABumpRunsTheBarMovesOrTheOfferIsStillToCome) {
    struct Case {
        const char* what;
        std::function<void(PlayLayer*, bool)> busy;  // true: make it busy, false: undo
    };
    const Case cases[] = {
        {"bump", [](PlayLayer* p, bool on) { p->bumpCount = on ? 1 : 0; }},
        {"scroll", [](PlayLayer* p, bool on) { p->isBarMoving = on; }},
        {"offer", [](PlayLayer* p, bool on) { p->isPropOfferShown = !on; }},
    };
    open();
    putRow(0, "c");
    load(B_3);
    for (const Case& c : cases) {
        c.busy(pl, true);
        harness.touchDown(360, 900);
        EXPECT_TRUE(pl->pathPoints.empty()) << c.what;
        EXPECT_FALSE(pl->isAiming) << c.what;
        harness.touchUp(360, 900);
        EXPECT_EQ(pl->gameState, GS_READY) << c.what;
        EXPECT_EQ(pl->bulletNumber, 12) << c.what;
        c.busy(pl, false);
    }
    // An aim begun on a quiet field, then a bump before the release: the release fires nothing.
    harness.touchDown(360, 900);
    EXPECT_FALSE(pl->pathPoints.empty());
    pl->bumpCount = 1;
    harness.touchUp(360, 900);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(pl->bulletNumber, 12);
    EXPECT_EQ(cueCount("shoot"), 0);
    pl->bumpCount = 0;
}

// A shot carrying the AimLine arrow shows the whole line; the arrow goes when the shot lands, and the next bubble
// shows the short line again.
TEST_F(PlayRules, AimLineArrowShowsTheFullLineUntilItsShotLands) {
    open();
    putRow(0, "c....3");
    load(B_4);
    auto shown = [this] {
        return std::count_if(pl->pathDots.begin(), pl->pathDots.end(), [](const auto& d) { return d->isVisible(); });
    };
    Bubble* shot = pl->cannon->getReadyBall();
    shot->addArrow();
    ASSERT_NE(shot->arrowSprite, nullptr);
    ov::RefPtr<Bubble> keep(shot);
    harness.touchDown(360, 900);
    const long full = static_cast<long>(std::min((pl->pathPoints.size() + 2) / 3, pl->pathDots.size()));
    ASSERT_GT(full, 6);
    EXPECT_EQ(shown(), full);
    harness.touchUp(360, 900);
    for (int i = 0; i < 400 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
    EXPECT_EQ(shot->arrowSprite, nullptr);
    for (ov::Node* child : shot->getChildren()) {
        auto* sprite = dynamic_cast<ov::Sprite*>(child);
        EXPECT_FALSE(sprite && sprite->getSpriteFrame() ==
                                   ov::SpriteFrameCache::instance().getSpriteFrameByName("aimat_ico.png"));
    }
    ASSERT_TRUE(waitUntilAimable());
    harness.touchDown(360, 900);
    EXPECT_LE(shown(), 6);
    harness.touchUp(360, 900);
}

// A shield on the shot keeps the skull marks it bursts from growing new bubbles; without one they grow.
TEST_F(PlayRules, ShieldOnTheShotStopsTheSkullsItBurstsFromGrowing) {
    for (const bool shielded : {true, false}) {
        ov::Director::instance().reset();
        open();
        putRow(0, "c...333");
        put(1, 3, B_3, false, true);  // a skull in the cluster the shot completes
        load(B_3);
        if (shielded) pl->cannon->getReadyBall()->addShield();
        shoot({360, 900});
        EXPECT_EQ(pl->isSkullActive, !shielded);
        harness.stepSeconds(1.5f);
        int threes = 0, others = 0;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c)
                if (Bubble* b = pl->board[r][c]) (b->getBType() == B_3 ? threes : others) += 1;
        // Only the candy stays when the skull could not grow; a growing skull adds bubbles (of its kind, too).
        EXPECT_EQ(threes + others > 1, !shielded) << (shielded ? "shielded" : "bare") << ": " << threes + others;
    }
}

// A super shot acts only on bubbles of kinds 1 to 8: at a stone, rubber, leaf or colourful bubble it bursts itself
// and nothing else, and the skulls stay active.
TEST_F(PlayRules, SuperShotActsOnlyOnColoursAndGlass) {
    struct Case {
        BUBBLE_TYPE target;
        bool acts;
    };
    const Case cases[] = {{B_3, true},       {B_7, true},     {B_STONE_1, false}, {B_STONE_3, false},
                          {B_RUBBER, false}, {B_LEAF, false}, {B_COLORFUL, false}};
    for (const Case& k : cases) {
        ov::Director::instance().reset();
        open();
        putRow(0, "c");
        put(0, 5, k.target);  // straight above the cannon: the shot meets it
        put(0, 9, k.target);  // the same kind elsewhere
        load(B_SUPER);
        shoot({360, 900});
        harness.stepSeconds(0.5f);
        int left = 0;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) left += pl->board[r][c] && pl->board[r][c]->getBType() == k.target;
        EXPECT_EQ(left, k.acts ? 0 : 2) << "target kind " << k.target;
        EXPECT_EQ(pl->isSkullActive, !k.acts) << "target kind " << k.target;
        EXPECT_EQ(pl->shootingBubble, nullptr);
    }
}

// The landing bump moves the landed bubble and its neighbours, but never a stone of any strength.
TEST_F(PlayRules, LandingBumpLeavesStonesWhereTheyAre) {
    open();
    putRow(0, "c");
    std::vector<std::pair<Bubble*, ov::Vec2>> stones;
    for (const auto& [col, kind] : {std::pair{4, B_STONE_1}, std::pair{5, B_STONE_2}, std::pair{6, B_STONE_3}}) {
        Bubble* s = put(0, col, kind);
        stones.emplace_back(s, s->getPosition());
    }
    load(B_4);
    ov::RefPtr<Bubble> shot(pl->cannon->getReadyBall());
    shoot({360, 900});
    ASSERT_EQ(shot->getParent(), pl->bar);  // it landed
    const ov::Vec2 cell = BubbleManager::getPositionByRowCol(shot->getRowCol());
    int stoneNeighbours = 0;
    for (const RowCol& n : BubbleManager::getAround(shot->getRowCol()))
        stoneNeighbours += pl->board[n.row][n.col] && isStoneType(pl->board[n.row][n.col]->getBType());
    ASSERT_GT(stoneNeighbours, 0);
    EXPECT_GT(pl->bumpCount, 0);
    bool shotBumped = false;
    for (int frame = 0; frame < 20; ++frame) {
        for (const auto& [stone, at] : stones) EXPECT_EQ(stone->getPosition(), at) << "frame " << frame;
        shotBumped |= shot->getPosition() != cell;
        harness.stepFrames(1);
    }
    EXPECT_TRUE(shotBumped);
    EXPECT_EQ(pl->bumpCount, 0);
}

// The third matching shot in a row shows the banner at the screen point (360, 426.5), wherever the field stands.
TEST_F(PlayRules, ComboBannerAppearsAtItsScreenPlace) {
    open();
    putRow(0, "c....33");
    load(B_3);
    pl->comboCount = 2;
    shoot({360, 900});
    ASSERT_GE(pl->comboCount, 3);
    ov::Node* banner = nullptr;
    const ov::SpriteFrame* combo = ov::SpriteFrameCache::instance().getSpriteFrameByName("combo.png");
    for (ov::Node* child : pl->bar->getChildren())
        if (auto* s = dynamic_cast<ov::Sprite*>(child); s && s->getSpriteFrame() == combo) banner = s;
    ASSERT_NE(banner, nullptr);
    const ov::Vec2 onScreen = pl->bar->convertToWorldSpace(banner->getPosition());
    EXPECT_NEAR(onScreen.x, 360.0f, 0.01f);
    EXPECT_NEAR(onScreen.y, 426.5f, 0.01f);
}

// The shoot cue plays as the cannon fires, on the release, once per shot.
TEST_F(PlayRules, ShootCuePlaysOnTheReleaseThatFires) {
    open();
    putRow(0, "c");
    load(B_3);
    harness.touchDown(360, 900);
    EXPECT_EQ(cueCount("shoot"), 0);
    harness.touchUp(360, 900);
    EXPECT_EQ(cueCount("shoot"), 1);
    EXPECT_EQ(pl->gameState, GS_FLYING);
    for (int i = 0; i < 400 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
    EXPECT_EQ(cueCount("shoot"), 1);
}

}  // namespace
