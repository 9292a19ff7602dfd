// SPDX-License-Identifier: MIT
// The field's scrolling on the play screen (PlayLayer's bar).
#include "play/PlayLayer.h"

#include "PlayTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ScrollOnPlayScreen = orbveil_test::PlayScreen;
using ScrollOnField = orbveil_test::BareField;

constexpr int kShortLevel = 0, kTallLevel = 1;
constexpr float kBanner = 50;

// Runs frames until the opening scroll ends; returns how many it took.
int runOpening(ov::Harness& h, PlayLayer* pl) {
    int frames = 0;
    while (pl->gameState != GS_READY && frames < 1000) {
        h.stepFrames(1);
        ++frames;
    }
    return frames;
}

TEST_F(ScrollOnPlayScreen, ShortLevelLiftsByTheBannerThenScrollsBackAfterAShot) {
    CallBack::_adHeight = kBanner;
    PlayLayer* pl = start(kShortLevel);
    const float rest = pl->barTopY;
    EXPECT_EQ(rest, 1280 - 90);
    EXPECT_FLOAT_EQ(pl->barDistance + 6, kBanner);  // one frame has run
    EXPECT_EQ(pl->barDirection, 1);
    runOpening(harness, pl);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY(), rest + kBanner);
    EXPECT_FALSE(pl->isBarMoving);
    EXPECT_EQ(pl->highestRow, 0);

    pl->moveBarToRightPosition();  // the field fits at rest: back down
    EXPECT_TRUE(pl->isBarMoving);
    EXPECT_EQ(pl->barDirection, -1);
    EXPECT_FLOAT_EQ(pl->barDistance, kBanner);
    harness.stepFrames(9);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY(), rest);
    EXPECT_FALSE(pl->isBarMoving);
}

TEST_F(ScrollOnPlayScreen, TallLevelBringsTheLowestRowToTheTarget) {
    CallBack::_adHeight = kBanner;
    PlayLayer* pl = start(kTallLevel);
    EXPECT_EQ(pl->lowestRow, 29);
    EXPECT_EQ(pl->highestRow, 0);
    const float H = pl->visibleSize.height;
    const int frames = runOpening(harness, pl);
    EXPECT_NEAR(pl->rowScreenY(29), H * 0.5f - 122 + 2 * kBanner, 0.01f);
    // 890.5 + 2 banners at 6 units a frame, the first frame taken by start().
    EXPECT_EQ(frames + 1, static_cast<int>(std::ceil((pl->bar->getPositionY() - pl->barTopY) / 6)));
    // The rows scrolled up under the title bar are out of view.
    const float line = pl->barTopY - 30.5f;
    ASSERT_GT(pl->highestRow, 0);
    EXPECT_GE(pl->rowScreenY(pl->highestRow), line);
    EXPECT_LT(pl->rowScreenY(pl->highestRow + 1), line);

    // Nothing to do while the lowest row stays in its band.
    pl->moveBarToRightPosition();
    EXPECT_FALSE(pl->isBarMoving);

    // The lowest fifteen rows are cleared: the lowest row is now too high and the bar comes down.
    for (int r = 15; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (pl->board[r][c]) {
                pl->board[r][c]->removeFromParent();
                pl->board[r][c] = nullptr;
            }
    pl->adjustRemoveBubble();
    EXPECT_EQ(pl->lowestRow, 14);
    EXPECT_GT(pl->rowScreenY(14), H * 0.5f + 274.5f + kBanner);
    pl->moveBarToRightPosition();
    EXPECT_EQ(pl->barDirection, -1);
    runOpening(harness, pl);  // gameState is still 3; run until the bar stops
    harness.stepSeconds(3.0f);
    EXPECT_FALSE(pl->isBarMoving);
    EXPECT_NEAR(pl->rowScreenY(14), H * 0.5f - 122 + kBanner, 0.01f);
    EXPECT_GE(pl->bar->getPositionY(), pl->barTopY);
}

TEST_F(ScrollOnPlayScreen, FingerDownSpeedsTheOpeningScrollUp) {
    PlayLayer* pl = start(kTallLevel);
    float y = pl->bar->getPositionY();
    harness.stepFrames(1);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY() - y, 6);
    harness.touchDown(360, 300);
    EXPECT_TRUE(pl->isFastScroll);
    y = pl->bar->getPositionY();
    harness.stepFrames(1);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY() - y, 30);
    harness.touchUp(360, 300);
    EXPECT_FALSE(pl->isFastScroll);
    y = pl->bar->getPositionY();
    harness.stepFrames(1);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY() - y, 6);
    EXPECT_EQ(pl->gameState, GS_OPENING);
}

TEST_F(ScrollOnField, TenUnitsTakeTwoFrames) {
    const float y0 = layer->bar->getPositionY();
    layer->isBarMoving = true;
    layer->barDistance = 10;
    layer->barDirection = 1;
    layer->update(1 / 60.0f);
    EXPECT_FLOAT_EQ(layer->bar->getPositionY(), y0 + 6);
    EXPECT_TRUE(layer->isBarMoving);
    EXPECT_EQ(layer->gameState, GS_OPENING);
    layer->update(1 / 60.0f);
    EXPECT_FLOAT_EQ(layer->bar->getPositionY(), y0 + 10);
    EXPECT_FALSE(layer->isBarMoving);
    EXPECT_EQ(layer->barDistance, 0);
    EXPECT_EQ(layer->gameState, GS_READY);
    layer->update(1 / 60.0f);
    EXPECT_FLOAT_EQ(layer->bar->getPositionY(), y0 + 10);
}

TEST_F(ScrollOnField, EndOfAScrollNeverReopensAnEndedLevel) {
    for (int32_t ended : {GS_FAILED, GS_WON}) {
        layer->gameState = ended;
        layer->isBarMoving = true;
        layer->barDistance = 4;
        layer->barDirection = -1;
        layer->update(1 / 60.0f);
        EXPECT_FALSE(layer->isBarMoving);
        EXPECT_EQ(layer->gameState, ended);
    }
}

TEST_F(ScrollOnField, HighestRowAtRestIsZero) {
    for (int row : {0, 1, 10, 40, 99}) EXPECT_EQ(layer->getHighestRowByLowest(row), 0) << row;
    // Lifted by three rows, row 3 sits where row 0 rested.
    layer->bar->setPositionY(layer->barTopY + 3 * static_cast<float>(BubbleManager::ROW_PITCH));
    EXPECT_EQ(layer->getHighestRowByLowest(20), 3);
    EXPECT_EQ(layer->getHighestRowByLowest(2), 2);
}

// After a shot the bar scrolls only when the lowest row's centre leaves the band from H/2 - 183 + A to
// H/2 + 274.5 + A: up when it reaches too far down, down when it sits too high.
TEST_F(ScrollOnField, ShotScrollsOnlyWhenTheLowestRowLeavesItsBand) {
    CallBack::_adHeight = kBanner;
    const float H = layer->visibleSize.height, A = kBanner;
    layer->lowestRow = 40;  // a tall field: its target height lies far above the resting height
    struct Case {
        float y;
        bool scrolls;
        int direction;
    };
    const Case cases[] = {{H * 0.5f - 183 + A - 0.5f, true, 1},
                          {H * 0.5f - 183 + A + 0.5f, false, 0},
                          {H * 0.5f + 274.5f + A - 0.5f, false, 0},
                          {H * 0.5f + 274.5f + A + 0.5f, true, -1}};
    for (const Case& c : cases) {
        layer->bar->setPositionY(layer->bar->getPositionY() + (c.y - layer->rowScreenY(layer->lowestRow)));
        ASSERT_NEAR(layer->rowScreenY(layer->lowestRow), c.y, 0.01f);
        layer->isBarMoving = false;
        layer->barDistance = 0;
        layer->moveBarToRightPosition();
        EXPECT_EQ(layer->isBarMoving, c.scrolls) << c.y - H * 0.5f - A;
        if (c.scrolls) {
            EXPECT_EQ(layer->barDirection, c.direction) << c.y - H * 0.5f - A;
        }
    }
    layer->isBarMoving = false;
    CallBack::_adHeight = 0;
}

}  // namespace
