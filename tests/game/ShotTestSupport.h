// SPDX-License-Identifier: MIT
#pragma once
// Fixture for whole-shot tests: a running play screen whose field the test lays out, aimed and fired by touches.

#include "PlayTestSupport.h"

#include "play/Cannon.h"
#include "screens/GameOver.h"

#include <gtest/gtest.h>

#include <functional>

namespace orbveil_test {

/// A running play screen of the empty test level (12 shots), past its opening and pre-level offer.
class ShotField : public PlayScreen {
protected:
    static constexpr int kEmptyLevel = 2;

    /// Presents the empty level and waits until it may be aimed at; the field is laid out with put().
    PlayLayer* open() {
        pl = start(kEmptyLevel);
        harness.stepSeconds(1.0f);  // opening scroll, pre-level offer opened and declined
        pl->isAimLineOn = false;    // the free AimLine of the first levels would change the dots
        return pl;
    }
    /// Puts a bubble on the field as the level set-up does.
    Bubble* put(int row, int col, BUBBLE_TYPE kind, bool candy = false, bool skull = false) {
        Bubble* b = Bubble::create(kind, candy, skull);
        const RowCol rc(row, col);
        b->setRowCol(rc);
        b->setPosition(BubbleManager::getPositionByRowCol(rc));
        pl->bar->addChild(b);
        pl->board[row][col] = b;
        pl->lowestRow = std::max(pl->lowestRow, row);
        if (isStoneType(kind)) pl->stoneBubbles.emplace_back(b);
        if (candy) pl->candyCount += 1, pl->candyTotal += 1;
        return b;
    }
    /// Puts a row from a string: '.' empty, '1'-'7' colours, 'c' a candy of colour 1, 'T' transparent, 'S' stone,
    /// 'B' bomb, 'F' fire, 'L' lightning, 'U' super.
    void putRow(int row, const std::string& cells) {
        for (int col = 0; col < static_cast<int>(cells.size()) && col < MAX_COLS; ++col) {
            const char ch = cells[static_cast<size_t>(col)];
            switch (ch) {
            case '.': break;
            case 'c': put(row, col, B_1, true); break;
            case 'T': put(row, col, B_TRANSPARENT); break;
            case 'S': put(row, col, B_STONE_1); break;
            case 'B': put(row, col, B_BOMB); break;
            case 'F': put(row, col, B_FIRE); break;
            case 'L': put(row, col, B_LIGHTING); break;
            case 'U': put(row, col, B_SUPER); break;
            default: put(row, col, static_cast<BUBBLE_TYPE>(ch - '0'));
            }
        }
    }
    /// After the layout: the rows in view, a loaded cannon whose ready bubble is `shot`.
    void load(BUBBLE_TYPE shot) {
        pl->highestRow = pl->getHighestRowByLowest(pl->lowestRow);
        pl->cannon->generateWaitBubble();
        harness.stepSeconds(0.2f);
        ASSERT_TRUE(pl->cannon->hasReady());
        pl->cannon->getReadyBall()->changeTo(shot);
        SoundManager::playedCues().clear();
    }
    /// Waits (at most 10 s) until the next shot may be aimed: ready state, bar still, no bump, a ready bubble.
    bool waitUntilAimable() {
        for (int i = 0; i < 600; ++i) {
            const bool still = !pl->isBarMoving && pl->bumpCount == 0;
            if (pl->gameState == GS_READY && still && pl->cannon->hasReady()) return true;
            harness.stepFrames(1);
        }
        return false;
    }
    /// The screen cannon centre.
    ov::Vec2 cannonScreen() const { return {360.0f, pl->visibleSize.height * 0.5f - 427.0f + CallBack::_adHeight}; }
    /// A screen point 300 units from the cannon along `direction` (field space, which only differs by height).
    ov::Vec2 along(ov::Vec2 direction) const { return cannonScreen() + direction.normalized() * 300.0f; }
    /// The screen point of a cell's centre.
    ov::Vec2 cellOnScreen(const RowCol& cell) const {
        return pl->bar->convertToWorldSpace(BubbleManager::getPositionByRowCol(cell));
    }
    /// Touch down at a screen point and release it there; frames run until the flight has been resolved.
    void shoot(ov::Vec2 at) {
        harness.touchDown(at.x, at.y);
        harness.touchUp(at.x, at.y);
        for (int i = 0; i < 400 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
    }
    /// Searches the screen line y = 900 for a touch whose path ends against `target`; false when none does.
    bool findAimAt(const RowCol& target, ov::Vec2& aim) {
        for (float x = 0; x <= 720; x += 0.5f) {
            pl->calculatePath({x, 900});
            if (!pl->pathPoints.empty() && !pl->collisionRowCol.invalid && pl->collisionRowCol == target) {
                aim = {x, 900};
                return true;
            }
        }
        return false;
    }
    int occupiedCount() const {
        int n = 0;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) n += pl->board[r][c] != nullptr;
        return n;
    }

    PlayLayer* pl = nullptr;
};

}  // namespace orbveil_test
