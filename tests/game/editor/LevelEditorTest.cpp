// SPDX-License-Identifier: MIT
#include "editor/LevelEditor.h"
#include "shell/GameApp.h"

#include "PlayTestSupport.h"
#include "persistence/LevelCode.h"
#include "presentation/TouchTarget.h"

#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using orbveil_test::LogCapture;

// Palette spots on screen (the panel sits at the origin).
const ov::Vec2 kKind1{30.5f, 213.5f};
// Palette slots stand 61 apart from x = 30.5, so slot 2, which holds kind 3, is at 30.5 + 2 * 61 =
// 152.5.
const ov::Vec2 kKind3{152.5f, 213.5f};
// The second palette row lies 61 lower and starts with slot 11. Kind 14 is slot 13, the third of
// that row, so it shares its x with kind 3.
const ov::Vec2 kKind14{152.5f, 152.5f};  // bomb
// Slot 18 of the palette: 18 - 11 = 7 places into the second row, 30.5 + 7 * 61 = 457.5. The skull
// brush is the next slot, 19.
const ov::Vec2 kCandyBrush{457.5f, 152.5f};
const ov::Vec2 kSkullBrush{518.5f, 152.5f};
const ov::Vec2 kPlus{620.0f, 152.5f};
const ov::Vec2 kMinus{620.0f, 30.5f};
const ov::Vec2 kPrint{180.0f, 61.0f};
// This point and kPaste are checked against the real button areas in the copy and paste layout
// test, so a moved button shows up there and not only as a tap without effect.
const ov::Vec2 kCopy{310.5f, 41.0f};
const ov::Vec2 kPaste{420.5f, 41.0f};

// Level 1 of these tests: 20 shots, three rows; row 2 holds one bubble only.
const std::vector<std::string> kRows = {
    "1,1,2,2,3,3,4,4,5,5,6",
    "8,0,15,0,24,0,28,0,7,7,0",
    "0,0,0,0,0,0,3,0,0,0,0",
};

// Fixture that opens a written level in the editor and works it through screen touches, as a user
// would. Tests then look at three places that must agree: the board table, the nodes hanging in
// the bar, and the level file read back by written().
class LevelEditor_ : public orbveil_test::PlayScreen {
protected:
    // The level file is numbered from 0 and the editor from 1, so writeLevel(0) and
    // startEditing(1) mean the same level, whose file is 1.b. The file must be written before the
    // editor starts, because the editor loads it.
    PlayLayer* edit(const std::vector<std::string>& rows = kRows, int shots = 20) {
        orbveil_test::writeLevel(0, shots, rows);
        ov::Director::instance().runScene(ov::Scene::create());
        PlayLayer* pl = LevelEditor::startEditing(1);
        harness.stepSeconds(3);  // the opening scroll ends
        return pl;
    }
    /// Where cell (row, col) shows on screen now.
    ov::Vec2 cellOnScreen(int row, int col) const {
        // The point is worked out from where the bar is now, so it must be asked for again after a
        // drag; a point kept from before would hit another cell.
        return orbveil_test::playOnScreen()->bar->convertToWorldSpace(
            BubbleManager::getPositionByRowCol(RowCol(row, col)));
    }
    // A frame passes after each tap, so two calls land in different frames. A test that needs two
    // taps within one frame calls harness.tap directly.
    void tap(const ov::Vec2& p) {
        harness.tap(p.x, p.y);
        harness.stepFrames(1);
    }
    void tapCell(int row, int col) { tap(cellOnScreen(row, col)); }
    // With framesBetween the finger rests for five frames after the move; without it the move and
    // the release come in the same frame. The editor has to treat both alike.
    void drag(float x, float fromY, float toY, bool framesBetween) {
        harness.touchDown(x, fromY);
        harness.touchMove(x, toY);
        if (framesBetween) harness.stepFrames(5);
        harness.touchUp(x, toY);
        harness.stepFrames(1);
    }
    /// Placeholder bubbles in the bar.
    int placeholders() const {
        // Counted among the bar's children and not in the board, because placeholders are never
        // entered there. The cast skips children that are not bubbles.
        int n = 0;
        for (ov::Node* child : orbveil_test::playOnScreen()->bar->getChildren())
            if (auto* b = dynamic_cast<Bubble*>(child); b && b->getBType() == B_0) ++n;
        return n;
    }
    /// The level file the editor wrote, read as the game reads it, without a colour shift.
    LevelData written() const { return LevelData::parse(StringUtil::decodeData(dir.read("1.b")), 0, "1.b"); }
};

TEST_F(LevelEditor_, OpensOverTheLoadedLevelWithoutTipOrOffer) {
    PlayLayer* pl = edit();
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->isEditMode);
    EXPECT_TRUE(pl->isEditorBuilt);
    // An open prop shop would make this 1, so 0 shows that no pop-up came with the level.
    EXPECT_EQ(PopManager::tippingCnt, 0);
    EXPECT_FALSE(pl->isPropOfferShown);
    EXPECT_TRUE(pl->editPrintButton->isVisible());
    EXPECT_EQ(pl->editShotsLabel->getString(), "20");
    // Slot i holds kind i + 1: slot 0 is kind 1 and slot 17 is kind 18. The last two slots are no
    // kinds but the candy and skull brushes, told by the mark they carry.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(pl->palette[i]->getBType(), i + 1) << i;
    EXPECT_NE(pl->palette[18]->candyPiece, nullptr);
    EXPECT_NE(pl->palette[19]->skullSprite, nullptr);
}

// The shot count's plus and minus stand on dark plates, wholly on screen, apart from each other and from the
// count they change.
TEST_F(LevelEditor_, PlusAndMinusAreWhollyOnScreenAndApart) {
    PlayLayer* pl = edit();
    ASSERT_NE(pl, nullptr);
    // Both corners go through the node's full transform, so offsets and scales of its parents
    // count. Taking the minimum and the absolute difference keeps the rectangle valid even if a
    // negative scale swaps the corners.
    auto onScreen = [](const ov::Node* n) {
        const ov::Size s = n->getContentSize();
        const ov::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return ov::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    const ov::Rect plus = onScreen(pl->editPlusButton), minus = onScreen(pl->editMinusButton);
    const ov::Rect count = onScreen(pl->editShotsLabel);
    for (const ov::Button* b : {pl->editPlusButton, pl->editMinusButton}) {
        SCOPED_TRACE(b == pl->editPlusButton ? "plus" : "minus");
        const ov::Rect r = onScreen(b);
        // The two buttons stand in the lower right corner, so the bottom and the right edge are
        // the ones that could cut them off.
        EXPECT_GE(r.minY(), 0.0f);
        EXPECT_LE(r.maxX(), 720.0f);
        EXPECT_FALSE(r.intersects(count));
        EXPECT_NE(b->getChildByName("plate"), nullptr);
    }
    // Stricter than not overlapping: the top of the minus plate has to stay below the bottom of
    // the plus plate.
    EXPECT_LT(minus.maxY(), plus.minY());
}

TEST_F(LevelEditor_, PrintStaysHiddenOutsideEditMode) {
    PlayLayer* pl = start(0);
    // Called by hand on a level started for play: the panel is built, but the print button must
    // stay hidden because isEditMode is not set.
    pl->initEditBoard();
    EXPECT_FALSE(pl->editPrintButton->isVisible());
    pl->editPanel->setVisible(false);
    pl->initEditBoard();  // built once: shown again, nothing rebuilt
    EXPECT_TRUE(pl->editPanel->isVisible());
}

// A tap with a chosen kind fills an empty cell, and a second tap with the same kind empties it
// again. lowestRow has to follow in both directions.
TEST_F(LevelEditor_, PlacesAndRemovesByTappingTwice) {
    PlayLayer* pl = edit();
    tap(kKind3);
    ASSERT_EQ(pl->shootingBubble, pl->palette[2]);
    tapCell(4, 5);
    Bubble* placed = pl->board[4][5];
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getBType(), B_3);
    EXPECT_EQ(placed->getRowCol(), RowCol(4, 5));
    // The new bubble must hang in the bar, or it would stay behind when the field is dragged.
    EXPECT_EQ(placed->getParent(), pl->bar);
    EXPECT_EQ(pl->lowestRow, 4);
    tapCell(4, 5);
    EXPECT_EQ(pl->board[4][5], nullptr);
    // Row 3 is empty, so the lowest row falls from 4 straight to 2. Merely counting down by one
    // would give 3.
    EXPECT_EQ(pl->lowestRow, 2);
}

TEST_F(LevelEditor_, RecoloursABubbleOfAnotherKind) {
    PlayLayer* pl = edit();
    Bubble* b = pl->board[1][0];  // a candy bubble
    tap(kKind3);
    tapCell(1, 0);
    // The cell keeps the same bubble object; only its kind changes. This is why b may still be
    // used below.
    ASSERT_EQ(pl->board[1][0], b);
    EXPECT_EQ(b->getBType(), B_3);
    EXPECT_NE(b->candyPiece, nullptr);  // a colour keeps its candy
}

TEST_F(LevelEditor_, CandyBrushTwiceAddsAndTakesTheCandy) {
    PlayLayer* pl = edit();
    // A plain colour bubble without a mark, so the first brush tap adds the candy and the second
    // takes it off.
    Bubble* b = pl->board[0][4];
    const int kind = b->getBType();
    tap(kCandyBrush);
    tapCell(0, 4);
    ASSERT_NE(b->candyPiece, nullptr);
    EXPECT_EQ(b->candyPiece->getBType(), B_CANDY);
    ASSERT_TRUE(pl->saveData());
    // In the file a candy bubble is its colour plus 7, so colour 3 would be written as 10. Once
    // the candy is gone, the bare colour has to come back.
    EXPECT_EQ(written().cells[0][4].code, kind + 7);
    tapCell(0, 4);
    EXPECT_EQ(b->candyPiece, nullptr);
    ASSERT_TRUE(pl->saveData());
    EXPECT_EQ(written().cells[0][4].code, kind);
}

TEST_F(LevelEditor_, SkullBrushTwiceAddsAndTakesTheSkull) {
    PlayLayer* pl = edit();
    Bubble* b = pl->board[0][4];
    const int kind = b->getBType();
    tap(kSkullBrush);
    tapCell(0, 4);
    ASSERT_NE(b->skullSprite, nullptr);
    ASSERT_TRUE(pl->saveData());
    // A skull bubble is written as its colour plus 14, so colour 3 would give 17. The gap of 7 to
    // the candy codes leaves room for the seven colours.
    EXPECT_EQ(written().cells[0][4].code, kind + 14);
    tapCell(0, 4);
    EXPECT_EQ(b->skullSprite, nullptr);
}

// Marks the file cannot hold would be written as the code of another bubble: the editor refuses them.
TEST_F(LevelEditor_, MarksGoOnlyWhereTheFileCanKeepThem) {
    struct Case {
        const char* what;
        ov::Vec2 brush;
        int row, col;  // in kRows: (1,0) candy, (1,2) skull, (1,6) bomb
        int code;      // written afterwards
    };
    // One code can say colour and candy or colour and skull, but not both marks, and a bomb has
    // the single code 28. Each case tries to add a mark that has no code.
    const Case cases[] = {
        {"candy on a bomb", kCandyBrush, 1, 6, 28},
        {"skull on a bomb", kSkullBrush, 1, 6, 28},
        {"skull on a candy bubble", kSkullBrush, 1, 0, -1},
        {"candy on a skull bubble", kCandyBrush, 1, 2, -2},
    };
    for (const Case& c : cases) {
        PlayLayer* pl = edit();
        const int kind = pl->board[c.row][c.col]->getBType();
        const bool hadCandy = pl->board[c.row][c.col]->candyPiece != nullptr;
        const bool hadSkull = pl->board[c.row][c.col]->skullSprite != nullptr;
        tap(c.brush);
        // The capture starts after the brush was chosen, so the one expected line can only come
        // from the refused tap on the field.
        LogCapture log;
        tapCell(c.row, c.col);
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_EQ(pl->board[c.row][c.col]->candyPiece != nullptr, hadCandy) << c.what;
        EXPECT_EQ(pl->board[c.row][c.col]->skullSprite != nullptr, hadSkull) << c.what;
        ASSERT_TRUE(pl->saveData());
        // The codes -1 and -2 stand for values that depend on the colour found on the board: its
        // candy code (kind + 7) and its skull code (kind + 14). Other codes are compared as they
        // are.
        const int expected = c.code == -1 ? kind + 7 : c.code == -2 ? kind + 14 : c.code;
        EXPECT_EQ(written().cells[c.row][c.col].code, expected) << c.what;
        // Drops the running screen, so the next case starts from a freshly loaded level and not
        // from this one's field.
        ov::Director::instance().reset();
    }
}

// The opposite order to the refused marks: here the mark is already there and the new kind cannot
// carry it. The kind wins, the candy goes, and one log line tells of it.
TEST_F(LevelEditor_, RecolouringIntoASpecialTakesTheMarkOff) {
    PlayLayer* pl = edit();
    tap(kKind14);
    LogCapture log;
    tapCell(1, 0);  // the candy bubble becomes a bomb
    EXPECT_EQ(pl->board[1][0]->getBType(), B_BOMB);
    EXPECT_EQ(pl->board[1][0]->candyPiece, nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    ASSERT_TRUE(pl->saveData());
    // The plain bomb code, the same as in kRows; no trace of the old candy may be added to it.
    EXPECT_EQ(written().cells[1][0].code, 28);
}

TEST_F(LevelEditor_, TappingWithoutSelectionRemovesAndShrinksLowestRow) {
    PlayLayer* pl = edit();
    // Makes sure that row 2 counts as the lowest before its only bubble is taken, so the drop to 1
    // below is the effect of the tap.
    ASSERT_EQ(pl->lowestRow, 2);
    tapCell(2, 6);  // the only bubble of row 2
    EXPECT_EQ(pl->board[2][6], nullptr);
    EXPECT_EQ(pl->lowestRow, 1);
    ASSERT_TRUE(pl->saveData());
    // The saved file must shrink as well: an empty row left at its end would still read back as
    // row 2.
    EXPECT_EQ(written().lowestRow, 1);
    tapCell(4, 4);  // an empty cell: nothing
    EXPECT_EQ(pl->lowestRow, 1);
}

TEST_F(LevelEditor_, PaletteSelection) {
    PlayLayer* pl = edit();
    // Tapping the chosen bubble again keeps it chosen and enlarged.
    tap(kKind1);
    tap(kKind1);
    // Time for the change of scale to end before the size is compared.
    harness.stepSeconds(0.3f);
    EXPECT_EQ(pl->shootingBubble, pl->palette[0]);
    EXPECT_FLOAT_EQ(pl->palette[0]->getScale(), 1.3f);
    // Two choices in one frame leave only the second enlarged.
    harness.tap(kKind3.x, kKind3.y);
    harness.tap(kCandyBrush.x, kCandyBrush.y);
    harness.stepSeconds(0.3f);
    EXPECT_EQ(pl->shootingBubble, pl->palette[18]);
    // Kind 3 was told to grow in the same frame in which the candy brush was chosen. Its growth
    // has to be called off, or it would end at 1.3 beside the brush.
    for (int i = 0; i < 18; ++i) EXPECT_FLOAT_EQ(pl->palette[i]->getScale(), 1.0f) << i;
    EXPECT_FLOAT_EQ(pl->palette[18]->getScale(), 1.3f);
    // A palette tap between the bubbles clears the choice.
    tap({400.0f, 100.0f});
    harness.stepSeconds(0.3f);
    // With no choice left, a tap on a bubble in the field removes it, as the test of tapping
    // without a selection relies on.
    EXPECT_EQ(pl->shootingBubble, nullptr);
    EXPECT_FLOAT_EQ(pl->palette[18]->getScale(), 1.0f);
}

TEST_F(LevelEditor_, PlusThreeTimesOnTwentyShotsWritesTwentyThree) {
    PlayLayer* pl = edit();
    std::vector<std::string> reported;
    // The reporter refers to variables of this test, so it has to be taken off before they go out
    // of scope. It is cleared right after the last tap that can report.
    LevelEditor::setReporter([&](const std::string& line, bool failed) {
        EXPECT_FALSE(failed);
        reported.push_back(line);
    });
    for (int i = 0; i < 3; ++i) tap(kPlus);
    EXPECT_EQ(pl->bulletNumber, 23);
    EXPECT_EQ(pl->editShotsLabel->getString(), "23");
    tap(kPrint);
    LevelEditor::setReporter(nullptr);
    const LevelData back = written();
    // The shot count is optional in the level data, so its presence is checked before it is read.
    ASSERT_TRUE(back.shots.has_value());
    EXPECT_EQ(*back.shots, 23);
    // A successful save reports three lines, as savedLines builds them: the path first, the
    // command that copies the file into the assets last.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "Level 1 written to " + dir.file("1.b"));
    EXPECT_NE(reported[2].find("assets/levels/1.b"), std::string::npos);
    EXPECT_TRUE(pl->board[0][0] != nullptr);  // the taps on the buttons never reached the field
}

TEST_F(LevelEditor_, MinusStopsAtNoShots) {
    PlayLayer* pl = edit(kRows, 2);
    // Four taps on two shots: 2, 1, 0, and then the count stays at 0 instead of going negative.
    for (int i = 0; i < 4; ++i) tap(kMinus);
    EXPECT_EQ(pl->bulletNumber, 0);
    EXPECT_EQ(pl->editShotsLabel->getString(), "0");
    ASSERT_TRUE(pl->saveData());
    // The -1 tells a file without a shot count from one that says 0, since the two must not be
    // mixed up.
    EXPECT_EQ(written().shots.value_or(-1), 0);
}

TEST_F(LevelEditor_, DragBeyondARadiusPlacesNothing) {
    struct Case {
        float dy;
        bool framesBetween;  // frames pass between the move and the release
        bool places;
    };
    // Moves of 31 and more place nothing in either direction, while 20 and 0 still count as taps,
    // so the limit lies between 20 and 31. The first two cases differ only in the frames that pass
    // before the release.
    const Case cases[] = {
        {40, false, false}, {40, true, false}, {-40, true, false},
        {31, true, false},  {20, false, true}, {0, false, true},
    };
    for (const Case& c : cases) {
        PlayLayer* pl = edit();
        tap(kKind3);
        const float barY = pl->bar->getPositionY();
        // A touch that ends on cell (5, 5).
        const ov::Vec2 end = cellOnScreen(5, 5);
        // The touch starts dy below the end point when dy is positive, so each case is released at
        // the same spot whatever its length.
        drag(end.x, end.y - c.dy, end.y, c.framesBetween);
        // The bar follows the finger even for short moves that still place a bubble; only the
        // placing depends on the distance.
        EXPECT_FLOAT_EQ(pl->bar->getPositionY(), barY + c.dy) << c.dy;
        // The bar has moved by dy, so the cell under the finger may no longer be (5, 5). It is
        // looked up again from the bar's new position.
        const RowCol at = BubbleManager::getRowColByPosition(pl->bar->convertToNodeSpace(end));
        EXPECT_EQ(pl->board[at.row][at.col] != nullptr, c.places) << c.dy << " " << c.framesBetween;
        ov::Director::instance().reset();
    }
}

TEST_F(LevelEditor_, DraggingTheBarUpAddsPlaceholdersToThePanelEdge) {
    PlayLayer* pl = edit();
    // The field row that lies at height 274.5 now, the height down to which placeholders have to
    // reach.
    auto edgeRow = [&] {
        return BubbleManager::getRowColByPosition(pl->bar->convertToNodeSpace({360.0f, 274.5f})).row;
    };
    // placeholderEnd is the first row without placeholders, hence the + 1: if the edge falls in
    // row 12, rows 0 to 12 are filled and the end is 13.
    ASSERT_EQ(pl->placeholderEnd, edgeRow() + 1);
    const int before = pl->placeholderEnd;
    // Every row has 11 placeholders, including cells that already hold a bubble.
    EXPECT_EQ(placeholders(), before * 11);
    drag(360, 500, 900, true);
    EXPECT_EQ(pl->placeholderEnd, edgeRow() + 1);
    EXPECT_GT(pl->placeholderEnd, before + 6);
    EXPECT_EQ(placeholders(), pl->placeholderEnd * 11);
    // A set of cells drops repeats. Together with the plain count above it shows that the added
    // rows did not cover old ones a second time.
    std::set<std::pair<int, int>> cells;
    for (ov::Node* child : pl->bar->getChildren())
        if (auto* b = dynamic_cast<Bubble*>(child); b && b->getBType() == B_0) {
            // Below the default order of 0, so that a placeholder is drawn behind a bubble in the
            // same cell.
            EXPECT_EQ(b->getLocalZOrder(), -1);
            EXPECT_EQ(b->getPosition(), BubbleManager::getPositionByRowCol(b->getRowCol()));
            cells.insert({b->getRowCol().row, b->getRowCol().col});
        }
    EXPECT_EQ(static_cast<int>(cells.size()), pl->placeholderEnd * 11);  // one per cell, none twice
    // Placeholders never enter the table.
    EXPECT_EQ(pl->board[pl->placeholderEnd - 1][5], nullptr);
}

TEST_F(LevelEditor_, PlaceholdersStopAtTheLastRow) {
    PlayLayer* pl = edit();
    drag(360, 300, 1100, true);
    for (int i = 0; i < 10; ++i) drag(360, 300, 1100, true);  // far past row 99
    // Eleven drags of 800 each ask for far more rows than the table has. The end has to stop at
    // MAX_ROWS, or a tap further down would reach outside the board.
    EXPECT_EQ(pl->placeholderEnd, MAX_ROWS);
    EXPECT_EQ(placeholders(), MAX_ROWS * MAX_COLS);
    // Tapping below the grid does nothing.
    tap(kKind3);
    tap({360.0f, 600.0f});
    EXPECT_EQ(pl->lowestRow, 2);
}

TEST_F(LevelEditor_, TapAboveTheFirstRowIsOutsideTheField) {
    PlayLayer* pl = edit();
    drag(360, 1100, 400, true);  // the bar pulled far down: the field's top shows mid-screen
    tap(kKind3);
    // 200 above the middle of row 0, a point for which no row of the table exists.
    const ov::Vec2 above = cellOnScreen(0, 5) + ov::Vec2{0.0f, 200.0f};
    // Keeps the point well below the screen's top edge, so that the tap is ignored for lying above
    // the field and not for missing the screen.
    ASSERT_LT(above.y, pl->visibleSize.height - 120);
    // Kept to show that the tap does not fall through to the game's aiming and shooting, which
    // would change these directions.
    const ov::Vec2 flight = pl->flightDirection, aim = pl->aimDirection;
    tap(above);
    // Counted twice on purpose, in the table and in the bar: a bubble added to the bar but refused
    // by the table would show up only in the second count.
    int bubbles = 0, shown = 0;
    for (auto& row : pl->board)
        for (Bubble* b : row) bubbles += b != nullptr;
    for (ov::Node* child : pl->bar->getChildren())
        if (auto* b = dynamic_cast<Bubble*>(child); b && b->getBType() != B_0) ++shown;
    // Eleven in row 0, six in row 1 and one in row 2 of kRows.
    EXPECT_EQ(bubbles, 18);  // what the file holds
    EXPECT_EQ(shown, 18);
    EXPECT_EQ(pl->flightDirection, flight);
    EXPECT_EQ(pl->aimDirection, aim);
}

TEST_F(LevelEditor_, WrittenFileReadBackGivesTheSameField) {
    PlayLayer* pl = edit();
    tap(kKind14);
    tapCell(3, 3);  // a bomb
    tap(kKind1);
    tapCell(3, 4);
    ASSERT_TRUE(pl->saveData());
    // What the editor shows, cell by cell.
    struct Cell {
        int kind;
        bool candy, skull;
    };
    // Plain values are copied out, with kind 0 for an empty cell, because the reset below does
    // away with the bubbles themselves.
    std::vector<std::vector<Cell>> before(MAX_ROWS, std::vector<Cell>(MAX_COLS, Cell{0, false, false}));
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (const Bubble* b = pl->board[r][c])
                before[r][c] = {b->getBType(), b->candyPiece != nullptr, b->skullSprite != nullptr};
    const int lowest = pl->lowestRow;
    // The game plays the written file when it lies where levels are looked up.
    dir.write("levelsout/1.b", dir.read("1.b"));
    ov::Director::instance().reset();
    PlayLayer* game = start(0);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isEditMode);
    EXPECT_EQ(game->bulletNumber, 20);
    EXPECT_EQ(game->lowestRow, lowest);
    int rotation = -1;  // places the colours moved, the same for every colour
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c) {
            const Bubble* b = game->board[r][c];
            const Cell& was = before[r][c];
            ASSERT_EQ(b != nullptr, was.kind != 0) << r << "," << c;
            if (!b) continue;
            EXPECT_EQ(b->candyPiece != nullptr, was.candy) << r << "," << c;
            EXPECT_EQ(b->skullSprite != nullptr, was.skull) << r << "," << c;
            // Bombs, stones and the like are not part of the colour shift and must come back as
            // exactly the same kind.
            if (!isColorType(was.kind)) {
                EXPECT_EQ(b->getBType(), was.kind) << r << "," << c;
                continue;
            }
            ASSERT_TRUE(isColorType(b->getBType()));
            // Steps forward around the seven colours. From 6 to 2 the difference is -4, whose
            // remainder is -4 in C++; adding 7 gives 3, the steps over 7 and 1 to 2.
            const int moved = ((b->getBType() - was.kind) % 7 + 7) % 7;
            // The first coloured bubble sets the shift and all later ones are held to it. Starting
            // at -1 also makes the range check below fail if no colour was met.
            if (rotation < 0) rotation = moved;
            EXPECT_EQ(moved, rotation) << r << "," << c;
        }
    // A shift of 0 would leave the colours as drawn; the game is expected to move them by 1 to 6
    // places.
    EXPECT_GE(rotation, 1);
    EXPECT_LE(rotation, 6);
}

TEST_F(LevelEditor_, EditFlagOpensTheEditorOnTheFirstFrame) {
    orbveil_test::writeLevel(1, 9, kRows);
    // This only notes the wish; the editor comes up once frames run. Level 2 is index 1, and its 9
    // shots tell it from the level the other tests use.
    LevelEditor::openOnFirstFrame(2);  // what --edit 2 asks for
    LevelEditor::setReporter(nullptr);
    ov::Director::instance().runScene(ov::Scene::create());
    harness.stepFrames(2);
    ASSERT_NE(orbveil_test::playOnScreen(), nullptr);
    EXPECT_TRUE(orbveil_test::playOnScreen()->isEditMode);
    EXPECT_TRUE(orbveil_test::playOnScreen()->isEditorBuilt);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 1);
    EXPECT_EQ(orbveil_test::playOnScreen()->bulletNumber, 9);
}

TEST(LevelEditor, SavedLinesNameThePathAndThePinCommand) {
    const auto ok = LevelEditor::savedLines(12, "/data/it's/12.b", true);
    ASSERT_EQ(ok.size(), 3u);
    EXPECT_EQ(ok[0], "Level 12 written to /data/it's/12.b");
    // Inside single quotes a shell cannot escape a quote, so the text is closed, an escaped quote
    // added and the text opened again: it's becomes 'it'\''s'.
    EXPECT_EQ(ok[2], "  cp '/data/it'\\''s/12.b' assets/levels/12.b && tools/levels/regenerate.sh");
    const auto failed = LevelEditor::savedLines(12, "/nowhere/12.b", false);
    // After a failure there is no file to copy, so the lines with the command are left out.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "Level 12 could not be written to /nowhere/12.b");
}

TEST_F(LevelEditor_, PrintIntoAnUnwritableDirectoryReportsTheFailure) {
    PlayLayer* pl = edit();
    std::vector<std::pair<std::string, bool>> reported;
    LevelEditor::setReporter([&](const std::string& line, bool failed) { reported.emplace_back(line, failed); });
    // A plain file sits where a folder is needed, so the folder cannot be made. Unlike taking away
    // write permission, this also fails for a user who may write everywhere.
    dir.write("blocker", "a file where a folder should be");
    ov::FileUtils::instance().setWritablePath(dir.file("blocker/dir/"));
    const bool ok = pl->saveData();
    // The path is put back before any check, so a failed check cannot leave later tests with a
    // folder that does not work.
    ov::FileUtils::instance().setWritablePath(dir.path());
    LevelEditor::setReporter(nullptr);
    EXPECT_FALSE(ok);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].second);
}

}  // namespace

namespace {
// A system clipboard that refuses every text.
class RefusingClipboard : public ov::ClipboardBackend {
public:
    bool setText(const std::string&) override { return false; }
    std::optional<std::string> text() override { return std::nullopt; }
};

// Turns a level text into its code for the clipboard. The check does not stop the test; an
// encoding fault is reported along with the text that caused it.
std::string codeOf(const std::string& text) {
    std::string error;
    std::string code = LevelCode::encode(text, error);
    EXPECT_EQ(error, "") << text;
    return code;
}
}  // namespace

TEST_F(LevelEditor_, CopyAndPasteStandBetweenPrintAndTheCountOnlyInEditMode) {
    PlayLayer* pl = edit();
    auto onScreen = [](const ov::Node* n) {
        const ov::Size s = n->getContentSize();
        const ov::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return ov::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    const ov::Rect copy = onScreen(pl->editCopyButton), paste = onScreen(pl->editPasteButton);
    EXPECT_FALSE(copy.intersects(paste));
    const std::vector<const ov::Node*> others = {pl->editPrintButton, pl->editShotsLabel, pl->editMinusButton};
    for (const ov::Node* other : others) {
        EXPECT_FALSE(copy.intersects(onScreen(other)));
        EXPECT_FALSE(paste.intersects(onScreen(other)));
    }
    for (const ov::Rect& r : {copy, paste}) {
        EXPECT_GE(r.minY(), 0.0f);
        EXPECT_GE(r.size.height, TouchTarget::MIN_SIDE);
        // Ties the tap points at the top to the real buttons. The left rectangle is copy and is
        // tried with kCopy; paste is not left of itself, so it gets kPaste.
        EXPECT_TRUE(r.containsPoint(r.minX() < paste.minX() ? kCopy : kPaste));
    }
    ov::Director::instance().reset();
    PlayLayer* game = start(0);
    // The panel is built on a level started for play, where the two buttons exist but must not
    // show.
    game->initEditBoard();
    EXPECT_FALSE(game->editCopyButton->isVisible());
    EXPECT_FALSE(game->editPasteButton->isVisible());
}

TEST_F(LevelEditor_, CopiedCodeBringsTheFieldBackAfterItWasChanged) {
    PlayLayer* pl = edit();
    std::vector<std::pair<std::string, bool>> reported;
    LevelEditor::setReporter([&](const std::string& line, bool failed) { reported.emplace_back(line, failed); });
    // The text form of field and shot count. It is compared at each stage below: in the decoded
    // code, after the paste and in the printed file.
    const std::string before = pl->editLevelText();
    tap(kCopy);
    const std::optional<std::string> copied = ov::Clipboard::instance().text();
    ASSERT_TRUE(copied.has_value());
    std::string text, error;
    ASSERT_EQ(LevelCode::decode(*copied, text, error), LevelCode::Fault::NONE) << error;
    EXPECT_EQ(text, before);
    // Another field and count, then the paste: the copied one again, every mark included, and the file print writes.
    tapCell(0, 0);
    tapCell(2, 6);
    tap(kPlus);
    // Without a real change here, a paste that does nothing would pass the checks that follow.
    ASSERT_NE(pl->editLevelText(), before);
    tap(kPaste);
    EXPECT_EQ(pl->editLevelText(), before);
    EXPECT_EQ(pl->editShotsLabel->getString(), "20");
    EXPECT_EQ(pl->lowestRow, 2);
    EXPECT_NE(pl->board[1][0]->candyPiece, nullptr);
    tap(kPrint);
    LevelEditor::setReporter(nullptr);
    EXPECT_EQ(StringUtil::decodeData(dir.read("1.b")), before);
    ASSERT_GE(reported.size(), 2u);
    // The first report belongs to the copy and carries the whole code, so it can also be taken
    // from the log. The paste reports next, then the print.
    EXPECT_EQ(reported[0].first, "Level code copied (" + std::to_string(copied->size()) + " characters): " + *copied);
    EXPECT_NE(reported[1].first.find("pasted"), std::string::npos);
    for (const auto& [line, failed] : reported) EXPECT_FALSE(failed) << line;
}

TEST_F(LevelEditor_, PastedCodeOfAnotherLevelReplacesFieldAndShots) {
    PlayLayer* pl = edit();
    // Deeper than the field shown, with a skull, a candy and a stone; no colour shift on the way.
    const std::string other = LevelData::formatText(7, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                        {0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20},
                                                        {0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0}});
    // Blanks and a line end around the code, as they come along when text is marked by hand, must
    // not matter.
    ov::Clipboard::instance().setText("  " + codeOf(other) + "\n");
    tap(kPaste);
    EXPECT_EQ(pl->editLevelText(), other);
    EXPECT_EQ(pl->bulletNumber, 7);
    // The new field is deeper than the old one, so the lowest row has to be worked out again from
    // 2 to 5.
    EXPECT_EQ(pl->lowestRow, 5);
    EXPECT_EQ(pl->board[0][2], nullptr) << "the old field is gone";
    EXPECT_EQ(pl->board[5][3]->getBType(), B_STONE_1);
    EXPECT_NE(pl->board[4][10]->skullSprite, nullptr);
    int bubbles = 0;
    // Looks through the bar and not the table: an old bubble cleared from its cell but left
    // hanging would still be seen. The four are the codes 1, 9, 20 and 24.
    for (ov::Node* child : pl->bar->getChildren())
        if (auto* b = dynamic_cast<Bubble*>(child); b && b->getBType() != B_0) ++bubbles;
    EXPECT_EQ(bubbles, 4) << "no bubble of the old field left in the bar";
}

TEST_F(LevelEditor_, ARefusedPasteOrCopyLeavesTheFieldAndSaysWhy) {
    // One good code from which the broken ones are made, so that each differs from it in one way:
    // two characters fewer, or one more.
    const std::string code = codeOf(LevelData::formatText(5, {{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}}));
    struct Case {
        const char* what;
        std::optional<std::string> clipboard;
        const char* says;
    };
    const Case cases[] = {
        {"nothing on the clipboard", std::nullopt, "No level pasted: the clipboard holds no text"},
        {"a text that is no code", std::string("see you at six"), "No level pasted: not a level code"},
        {"a code cut short", code.substr(0, code.size() - 2), "No level pasted: the level code is cut short"},
        {"a code with one more character", code + "x", "No level pasted: the level code is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayLayer* pl = edit();
        const std::string before = pl->editLevelText();
        std::vector<std::pair<std::string, bool>> reported;
        LevelEditor::setReporter([&](const std::string& line, bool failed) { reported.emplace_back(line, failed); });
        // Each case begins without a backend, so the first one, which sets no text, really finds
        // the clipboard empty.
        ov::Clipboard::instance().setBackend(nullptr);
        if (c.clipboard) ov::Clipboard::instance().setText(*c.clipboard);
        tap(kPaste);
        LevelEditor::setReporter(nullptr);
        EXPECT_EQ(pl->editLevelText(), before);
        ASSERT_EQ(reported.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the message begins with the expected words; anything may follow them.
        EXPECT_EQ(reported[0].first.rfind(c.says, 0), 0u) << reported[0].first;
        EXPECT_TRUE(reported[0].second);
        ov::Director::instance().reset();
    }
    // A system clipboard that takes nothing: the copy says so.
    edit();
    // The clipboard takes ownership of the backend. Its setText returns false, and the copy has to
    // pass that on as a failed report.
    ov::Clipboard::instance().setBackend(std::make_unique<RefusingClipboard>());
    std::vector<std::pair<std::string, bool>> reported;
    LevelEditor::setReporter([&](const std::string& line, bool failed) { reported.emplace_back(line, failed); });
    tap(kCopy);
    LevelEditor::setReporter(nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, "No level code copied: the clipboard refused it");
    EXPECT_TRUE(reported[0].second);
}

// A resize opens the editor again at the new size with the field and the count drawn so far: its panel and
// buttons lie wholly on the screen, apart from each other, and the field still hangs under the top edge.
TEST_F(LevelEditor_, AResizedEditorIsLaidOutAgainWithTheFieldDrawnSoFar) {
    ov::Director& d = ov::Director::instance();
    // A known size to start from, whatever an earlier test left set.
    d.setFrameSize({720, 1280});
    PlayLayer* pl = edit();
    ASSERT_NE(pl, nullptr);
    tap(kKind3);
    tapCell(2, 0);  // a bubble drawn, not yet written
    tap(kPlus);
    // Holds the unsaved bubble and the raised count. Neither is in the level file, so opening the
    // level from the file again would lose them.
    const std::string drawn = pl->editLevelText();
    auto onScreen = [](const ov::Node* n) {
        const ov::Size s = n->getContentSize();
        const ov::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return ov::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    // A squarer, a taller and a wide frame, then back to the first size. The editor is not
    // restarted in between, so each size takes over the state of the one before.
    const ov::Size frames[] = {{1536, 2048}, {1080, 2400}, {1920, 1080}, {720, 1280}};
    for (const ov::Size& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        d.setFrameSize(frame);
        // The editor holds no height of its own: the new size reaches the visible-size listener at once.
        EXPECT_FLOAT_EQ(d.getVisibleSize().height, ov::Director::visibleHeightFor(frame, 720));
        ASSERT_TRUE(GameApp::relayoutRunningScreen());
        harness.stepSeconds(3);
        // The relayout opens the editor anew, so the screen is looked up again and pl is not used
        // from here on.
        PlayLayer* again = orbveil_test::playOnScreen();
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(again->isEditMode);
        EXPECT_EQ(again->editLevelText(), drawn) << "the field or the count drawn so far was lost";
        const float H = d.getVisibleSize().height;
        EXPECT_FLOAT_EQ(again->visibleSize.height, H);
        // The field hangs 90 below the top edge: at a visible height of 1280 that is 1190, and it
        // has to move along with each new height.
        EXPECT_FLOAT_EQ(again->barTopY, H - 90) << "the field hangs from the old top edge";
        const std::vector<const ov::Node*> buttons = {again->editPlusButton, again->editMinusButton,
                                                      again->editPrintButton, again->editCopyButton,
                                                      again->editPasteButton};
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            const ov::Rect r = onScreen(buttons[i]);
            EXPECT_GE(r.minX(), 0.0f);
            EXPECT_GE(r.minY(), 0.0f);
            EXPECT_LE(r.maxX(), 720.0f);
            EXPECT_LE(r.maxY(), H);
            // Starting at i + 1 compares each pair of the five buttons once and no button with
            // itself.
            for (size_t j = i + 1; j < buttons.size(); ++j) EXPECT_FALSE(r.intersects(onScreen(buttons[j]))) << j;
        }
    }
}
