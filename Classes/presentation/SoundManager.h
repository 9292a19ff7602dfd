// SPDX-License-Identifier: MIT
#pragma once
// The game's named sound cues: each plays one file through the engine's audio player, gated by the switches.

#include <string>
#include <vector>

/// Static cue operations; game code never names sound files or reads the switches itself.
class SoundManager {
public:
    /// Starts "audio/background_music.mp3" looping when the music switch is on.
    static void playBackGroundMusicNormal();
    /// Stops the background music whatever the switch says; its data stays loaded.
    static void stopBackgroundMusic();

    /// A bomb bubble explodes.
    static void playBomb();
    /// Kept for completeness; no screen plays it.
    static void playBubbleFire();
    /// The shot bubble settles into the board.
    static void playBubbleHit();
    /// A candy is collected.
    static void playGetCandy();
    /// The ready and waiting bubbles are swapped.
    static void playChangeBubble();
    /// Kept for completeness; no screen plays it.
    static void playClickLess();
    /// A combo is scored.
    static void playCombo();
    /// Bubbles burst, and every fourth falling bubble.
    static void playEliminate();
    /// The result screen opens after a failure (an effect, so the sound switch gates it).
    static void playFailed();
    /// A same-column bubble clears its column.
    static void playFire();
    /// Coins are added to the balance widget.
    static void playGetCoin();
    /// A same-row bubble clears its row.
    static void playLighting();
    /// Any button or menu item is pressed.
    static void playClick();
    /// Coins are taken from the balance widget.
    static void playOutCoin();
    /// A prop is used on the play screen.
    static void playProps();
    /// The cannon fires, and each bonus shot at the end of a won level.
    static void playShoot();
    /// Star `index` (0 to 2) of a won level is shown; any other index plays nothing.
    static void playStar(int index);
    /// The result screen opens after a win (an effect, so the sound switch gates it).
    static void playGameSuccess();

    /// The gain an effect file plays at in the mix (0.35 for a file the mix does not know).
    static float effectGain(const std::string& file);
    /// The background music's volume in the mix.
    static float musicVolume();

    /// Forgets which frame each effect last started in, so the next play of any cue is heard (a fresh player).
    static void forgetRecentStarts();

    /// Preloads every effect and the background music, once per process.
    static void preLoad();
    /// Set once preLoad has run; later calls return at once.
    static bool& hasPreLoad;

    /// The background music file.
    static const char* const kBackgroundMusic;
    /// The effect files in preloading order.
    static const std::vector<std::string>& effectFiles();

    /// Names of the cues that played, oldest first (the latest SilentAudio::kRecordsKept at least); kept only
    /// while the silent recording audio backend is installed (headless runs, tests, a machine with no sound device).
    static std::vector<std::string>& playedCues();
};
