// SPDX-License-Identifier: MIT
#pragma once
// One bubble: kind, cell, candy/skull/shield/arrow decorations and its bump, burst, fall and fly-in animations.

#include "board/BubbleType.h"
#include "board/RowCol.h"
#include "presentation/BoardArt.h"

class PlayScreenEvents;

/// A bubble on the field, in the cannon or in flight.
class Bubble : public ArtSprite {
public:
    /// An empty bubble with no picture.
    static Bubble* create();
    /// A bubble of `kind` with its picture.
    static Bubble* create(BUBBLE_TYPE kind);
    /// A bubble of a random colour 1 to 7.
    static Bubble* createRandom();
    /// A bubble of `kind`, optionally carrying a candy and a skull mark.
    static Bubble* create(BUBBLE_TYPE kind, bool hasCandy, bool hasSkull);

    /// Base initialisation only; the creators set the kind.
    bool init() override;

    /// The kind.
    virtual BUBBLE_TYPE getBType() const { return bType; }
    /// Writes the kind only (no picture, no colour flag).
    virtual void setBType(BUBBLE_TYPE kind) { bType = kind; }

    /// Copies the cell, invalid flag included.
    void setRowCol(const RowCol& rc) { rowCol = rc; }
    /// The cell.
    RowCol getRowCol() const { return rowCol; }
    /// Turns into `kind`: picture and colour flag follow, decorations stay.
    void changeTo(BUBBLE_TYPE kind);
    /// True when the two centres are at most one diameter apart.
    bool isCollisionWith(Bubble* other) const;
    /// Puts the Shield prop's shield on the bubble.
    void addShield();
    /// Puts the AimLine prop's arrow on the bubble.
    void addArrow();

    /// Bump when a shot lands beside it: out along the flight direction of `play` and back, told as it starts and ends.
    void showCollisionEffect(PlayScreenEvents& play);
    /// Burst particles in the kind's colour; the bubble leaves its parent at once.
    void showExplodeEffect();
    /// Burst after `delay` seconds, scoring 10 on `play`; releases the candy and lets a skull grow new bubbles.
    void explodeBubble(PlayScreenEvents& play, float delay, bool withSound);
    /// Fall towards the cannon of `play` after `delay` seconds, scoring 20 on landing.
    void showFallEffect(PlayScreenEvents& play, float delay);
    /// Sends the candy to the candy counter in the title bar of `play`.
    void fallCandy(PlayScreenEvents& play, float delay);
    /// Flies in a high arc to `target`, growing back to full size.
    void flyTo(const ov::Vec2& target);

    BUBBLE_TYPE bType = B_0;
    RowCol rowCol;
    Bubble* candyPiece = nullptr;
    ArtSprite* skullSprite = nullptr;
    bool isColor = false;
    ArtSprite* shieldSprite = nullptr;
    ArtSprite* arrowSprite = nullptr;

protected:
    ~Bubble() override;
};
