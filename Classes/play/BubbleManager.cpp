// SPDX-License-Identifier: MIT
#include "play/BubbleManager.h"

#include "base/GameWide.h"
#include "board/BoardModel.h"
#include "board/GameRandom.h"
#include "play/Bubble.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"
#include "presentation/EffectManager.h"
#include "presentation/ReduceMotion.h"
#include "presentation/SoundManager.h"

#include "actions/Action.h"

#include <algorithm>

// Connects the bubble sprites of the play layer with the board rules in BoardModel. A search
// copies the field into a temporary model, with kinds through fieldModel or as bare occupancy
// through occupancyOf, and gets cells back. Removals and falls start each bubble's animation and
// empty its board entry at once, so later searches no longer see a bubble that is still moving on
// screen. Order matters: the same-kind searches fill the stone and leaf lists that
// explodeBubbleList uses, and signLinkedBubble sets the marks that fallUnlinkedBubbleList reads.
ov::Vec2 BubbleManager::getPositionByRowCol(const RowCol& cell) {
    return {static_cast<float>(BoardModel::centreX(cell.row, cell.col)),
            static_cast<float>(BoardModel::centreY(cell.row))};
}

RowCol BubbleManager::getRowColByPosition(const ov::Vec2& position) {
    return BoardModel::cellAt(static_cast<double>(position.x), static_cast<double>(position.y));
}

// ---- Searches over the running field -------------------------------------------------------------------------

namespace {

// Both same-kind searches begin with this, so the lists describe the latest search alone. A stone
// left over from an earlier shot would otherwise be changed again by explodeBubbleList.
void clearSideLists(PlayLayer* pl) {
    pl->nearStone1.clear();
    pl->nearStone2.clear();
    pl->nearStone3.clear();
    pl->nearLeaf.clear();
}

// The model receives pointers to the play layer's own lists, so what it finds outlives the
// temporary model.
BoardModel::NearLists sideLists(PlayLayer* pl) {
    return {&pl->nearStone1, &pl->nearStone2, &pl->nearStone3, &pl->nearLeaf};
}

// The cell must hold a bubble, as the pointer is used unchecked; both callers pass cells found in
// a fresh occupancy copy. fallingCount goes up by one for each bubble sent down, and each one
// reports fallLanded when it lands.
void dropCell(PlayLayer* pl, int row, int col) {
    Bubble* b = pl->board[row][col];
    b->showFallEffect(*pl, 0.2f);
    pl->board[row][col] = nullptr;
    pl->fallingCount += 1;
}

// Which cells of the play layer's field hold a bubble, every one of kind 0: for the searches that ask only where
// the bubbles are (linkage, falls, a free cell), which then need not read each bubble.
BoardModel occupancyOf(const PlayLayer& pl) {
    BoardModel model;
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (pl.board[row][col]) model.place(row, col, BoardModel::Cell{});
    return model;
}

}  // namespace

// A snapshot, not a view: board changes made after the call do not show in it, so each search
// builds its own.
BoardModel BubbleManager::fieldModel(const PlayLayer& pl) {
    BoardModel model;
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (const Bubble* b = pl.board[row][col])
                model.place(row, col, BoardModel::Cell{b->bType, true, b->isColor, b->candyPiece != nullptr});
    return model;
}

std::vector<RowCol> BubbleManager::getAround(const RowCol& cell) { return BoardModel::neighbours(cell); }

std::vector<RowCol> BubbleManager::getAllAround(PlayLayer& play, const RowCol& cell, int n) {
    return BoardModel::areaCells(cell, n, play.highestRow, play.lowestRow);
}

std::vector<RowCol> BubbleManager::getLinkedSameTypeBubble(PlayLayer& play, const RowCol& start, BUBBLE_TYPE kind) {
    PlayLayer* pl = &play;
    clearSideLists(pl);
    return fieldModel(*pl).cluster(start, kind, pl->unlinkedMarks, sideLists(pl));
}

// The result depends on the kind and the field alone, and the cell is ignored. The side lists are
// filled as in the linked search, so explodeBubbleList can follow either one.
std::vector<RowCol> BubbleManager::getSameTypeBubble(PlayLayer& play, const RowCol& cell, BUBBLE_TYPE kind) {
    (void)cell;
    PlayLayer* pl = &play;
    clearSideLists(pl);
    return fieldModel(*pl).sameKind(kind, pl->lowestRow, pl->unlinkedMarks, sideLists(pl));
}

int BubbleManager::addAroundBubble(PlayLayer& play, int row, int col) {
    PlayLayer* pl = &play;
    return occupancyOf(*pl).expandLinked(row, col, pl->unlinkedMarks, pl->nextFrontierMarks);
}

void BubbleManager::signLinkedBubble(PlayLayer& play) {
    PlayLayer* pl = &play;
    // The marking runs to its end at once: both frontier tables end empty (all true), as a finished wave leaves them.
    std::fill(&pl->frontierMarks[0][0], &pl->frontierMarks[0][0] + MAX_ROWS * MAX_COLS, true);
    std::fill(&pl->nextFrontierMarks[0][0], &pl->nextFrontierMarks[0][0] + MAX_ROWS * MAX_COLS, true);
    // In the occupancy model every bubble has kind 0, so it cannot tell which are stones; their
    // cells are passed separately.
    std::vector<RowCol> stones;
    stones.reserve(pl->stoneBubbles.size());
    for (const auto& stone : pl->stoneBubbles) stones.push_back(stone->getRowCol());
    occupancyOf(*pl).markUnlinked(pl->unlinkedMarks, stones);
}

// Needs marks that match the present board, so signLinkedBubble has to run after the last removal
// and before this.
void BubbleManager::fallUnlinkedBubbleList(PlayLayer& play) {
    PlayLayer* pl = &play;
    for (const RowCol& c : occupancyOf(*pl).fallingCells(pl->unlinkedMarks, pl->lowestRow)) dropCell(pl, c.row, c.col);
}

void BubbleManager::fallAllBubbleList(PlayLayer& play) {
    PlayLayer* pl = &play;
    for (const RowCol& c : occupancyOf(*pl).occupiedCells(pl->lowestRow)) dropCell(pl, c.row, c.col);
}

std::set<BUBBLE_TYPE> BubbleManager::getCandidateBubbleType(PlayLayer& play) {
    PlayLayer* pl = &play;
    return fieldModel(*pl).candidateColours(pl->highestRow, pl->lowestRow);
}

// With no candidates the result is one of kinds 0 to 7. Otherwise the index counts along the
// sorted set: for kinds 1, 3 and 5, index 2 gives 5.
BUBBLE_TYPE BubbleManager::getRandomBubbleType(const std::set<BUBBLE_TYPE>& kinds) {
    if (kinds.empty()) return static_cast<BUBBLE_TYPE>(GameRandom::index(8));
    auto it = kinds.begin();
    std::advance(it, GameRandom::index(static_cast<int>(kinds.size())));
    return *it;
}

RowCol BubbleManager::getRandomLinkedRowCol(PlayLayer& play) {
    PlayLayer* pl = &play;
    int k = static_cast<int>(GameRandom::unit() * 11.0f);
    // A draw of 0.5 gives k = 5. A draw of exactly 1.0 would give 11, so it is brought back to
    // keep k within 0 to 10.
    if (k >= 11) k = 10;
    return occupancyOf(*pl).freeCellBeside(k, pl->highestRow, pl->lowestRow);
}

void BubbleManager::generateBubble(PlayLayer& play, const RowCol& from, BUBBLE_TYPE kind) {
    (void)kind;
    PlayLayer* pl = &play;
    if (!pl->bar) return;
    RowCol best;
    const ov::Vec2 start = getPositionByRowCol(from);
    for (int i = 0; i < 5; ++i) {
        const RowCol cell = getRandomLinkedRowCol(play);
        if (cell.invalid) return;  // no free cell: nothing more grows and lowestRow stays
        Bubble* b = Bubble::create(static_cast<BUBBLE_TYPE>(GameRandom::index(7) + 1));
        b->setScale(0.2f);
        // Entered before the next round, because each pick looks at a fresh occupancy copy. Left
        // until the bubble arrives, the same free cell could be chosen twice.
        pl->board[cell.row][cell.col] = b;
        pl->bar->addChild(b);
        b->setPosition(start);
        b->setRowCol(cell);
        b->flyTo(getPositionByRowCol(cell));
        // Keeps the first bubble in the highest-numbered row: rows 7, 9 and 9 leave the first 9.
        // The play layer is then adjusted once for the whole group.
        if (best.invalid || cell.row > best.row) best = cell;
    }
    if (!best.invalid) pl->adjustAddBubble(best);
}

// ---- Special effects -----------------------------------------------------------------------------------------

namespace {

// A picture that flashes on the field and goes: grows (or stretches) to `scale`, fades, removes itself.
void flash(PlayLayer* pl, const char* frame, ov::Vec2 at, ov::Vec2 anchor, float fromX, float fromY, float toScale,
           float grow, float fade) {
    ArtSprite* s = ArtSprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(anchor);
    s->setScale(fromX, fromY);
    s->setPosition(at);
    pl->bar->addChild(s);
    // Reduced motion hides the flash; it still comes and goes at its times, like everything on the field.
    if (ReduceMotion::isOn()) s->setVisible(false);
    s->runAction(
        ov::Sequence::create(ov::ScaleTo::create(grow, toScale), ov::FadeOut::create(fade), ov::RemoveSelf::create()));
}

}  // namespace

// An empty cell or one outside the field gives false and changes nothing, so callers can pass
// whole areas unfiltered and learn whether anything was removed.
bool BubbleManager::removeBubble(PlayLayer& play, const RowCol& cell, float delay, bool withSound) {
    PlayLayer* pl = &play;
    if (!BoardModel::inField(cell.row, cell.col)) return false;
    Bubble* b = pl->board[cell.row][cell.col];
    if (!b) return false;
    ov::RefPtr<Bubble> keep(b);
    // signLinkedBubble hands the cells of this list to the marking, so an exploded stone left in
    // it would still take part there.
    if (isStoneType(b->getBType())) {
        auto& stones = pl->stoneBubbles;
        stones.erase(
            std::remove_if(stones.begin(), stones.end(), [b](const ov::RefPtr<Bubble>& s) { return s.get() == b; }),
            stones.end());
    }
    b->explodeBubble(play, delay, withSound);
    pl->board[cell.row][cell.col] = nullptr;
    return true;
}

bool BubbleManager::explodeBubbleList(PlayLayer& play, const std::vector<RowCol>& cells, BUBBLE_TYPE kind) {
    PlayLayer* pl = &play;
    int k = 0;
    for (const RowCol& c : cells)
        if (BoardModel::inField(c.row, c.col) && pl->board[c.row][c.col]) {
            k += 1;
            // The bubbles burst one after another, the first at 0.02 seconds and the third at
            // 0.06. Empty cells do not advance the count, so they leave no gap.
            removeBubble(play, c, static_cast<float>(k) * 0.02f, true);
        }
    // The cells come from an earlier search, so each is checked against the present board before
    // its bubble is used.
    auto each = [pl](const std::vector<RowCol>& list, auto&& fn) {
        for (const RowCol& c : list)
            if (BoardModel::inField(c.row, c.col) && pl->board[c.row][c.col]) fn(c, pl->board[c.row][c.col]);
    };
    // Copies: a stone removed below must not change the list being walked.
    const std::vector<RowCol> s1 = pl->nearStone1, s2 = pl->nearStone2, s3 = pl->nearStone3, leaves = pl->nearLeaf;
    // The lists were sorted by stage before any change, so a stone moves on one stage per call:
    // one turned into B_STONE_2 here is not in the list the next line walks.
    each(s1, [](const RowCol&, Bubble* b) { b->changeTo(B_STONE_2); });
    each(s2, [](const RowCol&, Bubble* b) { b->changeTo(B_STONE_3); });
    each(s3, [&play](const RowCol& c, Bubble*) { removeBubble(play, c, 0.2f, false); });
    each(leaves, [kind](const RowCol&, Bubble* b) { b->changeTo(kind); });
    // Only bubbles of the given cells count; changed stones and leaves alone leave the result
    // false.
    return k > 0;
}

bool BubbleManager::bombBubble(PlayLayer& play, const RowCol& cell) {
    PlayLayer* pl = &play;
    if (!pl->bar) return false;
    pl->isSkullActive = false;
    SoundManager::playBomb();
    flash(pl, "bomb_effect_1.png", getPositionByRowCol(cell), {0.5f, 0.5f}, 0.3f, 0.3f, 1.3f, 0.2f, 0.3f);
    bool removed = false;
    for (const RowCol& c : BoardModel::bombCells(cell, pl->highestRow, pl->lowestRow))
        removed |= removeBubble(play, c, 0.1f, false);
    return removed;
}

bool BubbleManager::explodeSameColBubble(PlayLayer& play, const RowCol& cell) {
    PlayLayer* pl = &play;
    if (!pl->bar) return false;
    pl->isSkullActive = false;
    SoundManager::playFire();
    // The flame starts from the shot itself while there is one, and from the centre of the cell
    // otherwise.
    const ov::Vec2 at = pl->shootingBubble ? pl->shootingBubble->getPosition() : getPositionByRowCol(cell);
    // Anchored at the middle of its bottom edge, the picture grows upwards from the shot instead
    // of to all sides.
    flash(pl, "fire_effect_4.png", at, {0.5f, 0.0f}, 1.0f, 1.0f, 4.0f, 0.2f, 0.2f);
    bool removed = false;
    for (const RowCol& c : BoardModel::fireCells(cell, pl->highestRow)) removed |= removeBubble(play, c, 0.1f, false);
    return removed;
}

bool BubbleManager::explodeSameRowBubble(PlayLayer& play, const RowCol& cell) {
    PlayLayer* pl = &play;
    if (!pl->bar) return false;
    pl->isSkullActive = false;
    SoundManager::playLighting();
    // Only the height grows, from 0.5 to 1.0; the width is at full scale from the start.
    flash(pl, "lighting_0.png", {360.0f, getPositionByRowCol(cell).y}, {0.5f, 0.5f}, 1.0f, 0.5f, 1.0f, 0.2f, 0.2f);
    bool removed = false;
    for (const RowCol& c : BoardModel::lightningCells(cell)) removed |= removeBubble(play, c, 0.1f, false);
    return removed;
}

// The timed steps below hold on to the play screen: they run on its own nodes, which go with it.

void BubbleManager::shootAllBulletList(PlayLayer& play) {
    PlayLayer* pl = &play;
    if (!pl->bar) return;
    const int n = pl->bulletNumber;
    // Counts the landings still to come, so it is set in full before the first shot; the landing
    // that brings it to zero ends the level.
    pl->bonusShotCount = n;
    // With no shots left there is no landing to end the level, so the win is scheduled here.
    if (n <= 0) {
        pl->runAction(ov::Sequence::create(ov::DelayTime::create(0.5f),
                                           ov::CallFunc::create([pl] { pl->showGameOver(GS_WON); })));
        return;
    }
    // For three bullets, number 3 leaves at once, 2 after 0.2 seconds and 1 after 0.4. The number
    // is passed on so that each shot sets the remaining count itself.
    for (int i = n; i >= 1; --i)
        pl->bar->runAction(ov::Sequence::create(ov::DelayTime::create(static_cast<float>(n - i) * 0.2f),
                                                ov::CallFunc::create([pl, i] { shootOneBullet(*pl, i); })));
}

void BubbleManager::shootOneBullet(PlayLayer& play, int n) {
    PlayLayer* pl = &play;
    if (!pl->bar) return;
    Bubble* b = Bubble::createRandom();
    const float H = pl->visibleSize.height;
    // The launch point is fixed on the screen and then converted, because the shot is a child of
    // the bar and must start there wherever the bar stands. With a height of 1280 it is 213 up,
    // plus the ad height.
    const ov::Vec2 start = pl->bar->convertToNodeSpace({360.0f, H * 0.5f - 427.0f + gameWide().adHeight});
    b->setPosition(start);
    pl->bar->addChild(b);
    const float s = GameRandom::unit() > 0.5f ? -30.5f : 30.5f;
    // The shot comes down 61 to 305 to the left or right of its start.
    const float xEnd = start.x + s * (GameRandom::unit() * 8.0f + 2.0f);
    ov::BezierConfig arc{{start.x, start.y + 732.0f}, {xEnd, start.y + 732.0f}, {xEnd, start.y}};
    pl->updateBulletNumber(n - 1);
    // Each shot takes 0.1 + 0.05 + 1.2 = 1.35 seconds. With three bullets the last lands 1.75
    // seconds after shootAllBulletList and the win shows at 2.25.
    b->runAction(ov::Sequence::create(
        ov::DelayTime::create(0.1f), ov::CallFunc::create([pl] {
            if (pl->cannon) pl->cannon->showShootAction();
            SoundManager::playShoot();
        }),
        ov::MoveBy::create(0.05f, {0.0f, 122.0f}), ov::BezierTo::create(1.2f, arc), ov::CallFunc::create([pl, b] {
            // showExplodeEffect takes the bubble off the bar, and the reference keeps it valid
            // until this step has finished.
            ov::RefPtr<Bubble> keep(b);
            EffectManager::showScoreEffect(pl, b->getPosition(), 60);
            b->showExplodeEffect();
            SoundManager::playEliminate();
            pl->bonusShotCount -= 1;
            // The closing delay runs on the play layer, because the bubble has already left the
            // field and can no longer carry an action.
            if (pl->bonusShotCount == 0)
                pl->runAction(ov::Sequence::create(ov::DelayTime::create(0.5f),
                                                   ov::CallFunc::create([pl] { pl->showGameOver(GS_WON); })));
        })));
}
