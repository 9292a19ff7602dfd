// SPDX-License-Identifier: MIT
#pragma once
// Named sound cues of the game (interim: records the cues the play screen asks for until the sound owner lands).

#include <string>
#include <vector>

/// Static cue operations.
class SoundManager {
public:
    /// Normal background music.
    static void playBackGroundMusicNormal();
    /// Bubble burst cue.
    static void playEliminate();
    /// Candy collected cue.
    static void playGetCandy();
    /// Button click cue.
    static void playClick();
    /// Cannon swap cue.
    static void playChangeBubble();
    /// Shot fired cue.
    static void playShoot();
    /// Landing cue.
    static void playBubbleHit();
    /// Combo cue.
    static void playCombo();
    /// Bomb cue.
    static void playBomb();
    /// Fire cue.
    static void playFire();
    /// Lightning cue.
    static void playLighting();
    /// Cue names played so far, oldest first (tests read it).
    static std::vector<std::string>& playedCues();
};
