// SPDX-License-Identifier: MIT
#pragma once
// The running field's grid questions, answered by the board model, and the special effects that act on the field.

#include "board/BoardModel.h"
#include "board/BubbleType.h"
#include "board/RowCol.h"

#include "core/Types.h"

#include <set>
#include <vector>

class PlayLayer;

/// Static operations on the field of a play screen, which each one is handed.
class BubbleManager {
public:
    /// Bubble radius in design units (the board model's).
    static constexpr double BUBBLE_RADIUS = BoardModel::BUBBLE_RADIUS;
    /// The row pitch factor as the game stores it (the board model's).
    static constexpr double ROW_FACTOR = BoardModel::ROW_FACTOR;
    /// Distance between the centre lines of two rows (the board model's).
    static constexpr double ROW_PITCH = BoardModel::ROW_PITCH;
    /// How many cells out from a bomb its blast reaches (the board model's).
    static constexpr int BOMB_REACH = BoardModel::BOMB_REACH;

    /// Centre of a cell in the field's space (origin at the field's top-left corner, y up).
    static ov::Vec2 getPositionByRowCol(const RowCol& cell);
    /// The cell whose centre is nearest to a position, by truncation toward zero; not clipped to the field.
    static RowCol getRowColByPosition(const ov::Vec2& position);

    /// A play layer's field as plain data: every bubble's kind, colour flag and candy, read afresh from its table.
    static BoardModel fieldModel(const PlayLayer& layer);

    // The searches below work on the field of `play`.

    /// The up to six neighbours of a cell inside the field, occupied or not, in the fixed neighbour order.
    static std::vector<RowCol> getAround(const RowCol& cell);
    /// Every cell within n steps of a cell (the cell included), its row first, limited to the rows in view.
    static std::vector<RowCol> getAllAround(PlayLayer& play, const RowCol& cell, int n);
    /// The cluster of bubbles of exactly `kind` connected to `start` (start first); fills the four side lists.
    static std::vector<RowCol> getLinkedSameTypeBubble(PlayLayer& play, const RowCol& start, BUBBLE_TYPE kind);
    /// Every bubble of exactly `kind`, lowest row first; fills the four side lists. `cell` is not used.
    static std::vector<RowCol> getSameTypeBubble(PlayLayer& play, const RowCol& cell, BUBBLE_TYPE kind);
    /// Marks as unlinked exactly the cells not connected to row 0 or to a stone through occupied cells.
    static void signLinkedBubble(PlayLayer& play);
    /// One expansion step of the marking from a cell; returns how many neighbours it newly reached.
    static int addAroundBubble(PlayLayer& play, int row, int col);
    /// Drops every occupied cell marked unlinked, lowest row first.
    static void fallUnlinkedBubbleList(PlayLayer& play);
    /// Drops every bubble on the field, lowest row first.
    static void fallAllBubbleList(PlayLayer& play);
    /// The colours on the field, the rows in view first; the hidden rows only when the view has none.
    static std::set<BUBBLE_TYPE> getCandidateBubbleType(PlayLayer& play);
    /// One member of `kinds` at random, or a kind 0 to 7 when it is empty.
    static BUBBLE_TYPE getRandomBubbleType(const std::set<BUBBLE_TYPE>& kinds);
    /// An empty cell next to a bubble in view, from a random column on; invalid when there is none.
    static RowCol getRandomLinkedRowCol(PlayLayer& play);
    /// The skull: up to five random-colour bubbles fly from `from` to free cells. `kind` is not used.
    static void generateBubble(PlayLayer& play, const RowCol& from, BUBBLE_TYPE kind);

    // Special effects: they clear cells of the table at once; the bursts play on in time.

    /// Bursts the listed cells in order (0.02 s apart), then weakens the stones and colours the leaves of the last
    /// search in `kind`; true when a listed cell held a bubble.
    static bool explodeBubbleList(PlayLayer& play, const std::vector<RowCol>& cells, BUBBLE_TYPE kind);
    /// Bomb: removes everything within two cells of `cell`; true when anything went.
    static bool bombBubble(PlayLayer& play, const RowCol& cell);
    /// Fire: removes the band of cells from `cell` up to the rows in view; true when anything went.
    static bool explodeSameColBubble(PlayLayer& play, const RowCol& cell);
    /// Lightning: removes the whole row of `cell`; true when anything went.
    static bool explodeSameRowBubble(PlayLayer& play, const RowCol& cell);
    /// Turns every shot left into a bonus shot, then ends the level as won.
    static void shootAllBulletList(PlayLayer& play);
    /// One bonus shot; `n` is the number of shots left counting this one.
    static void shootOneBullet(PlayLayer& play, int n);
    /// Takes a bubble off the field: out of the stone list, delayed burst, cell cleared. False for an empty cell.
    static bool removeBubble(PlayLayer& play, const RowCol& cell, float delay, bool withSound);
};
