// SPDX-License-Identifier: MIT
#pragma once
// What the play screen asks of the rooms above it: pause, tips, the result screen, the replay and the editor.

#include <string>

class PlayLayer;

/// The rooms above play as the play screen sees them; the shell's is the one implementation.
class PlayExits {
public:
    virtual ~PlayExits() = default;
    /// A play screen starts its attempt (before its first random draw).
    virtual void attemptBegins(PlayLayer* play) = 0;
    /// A play screen is going away.
    virtual void layerGone(PlayLayer* play) = 0;
    /// The level's ending is decided: won, or lost.
    virtual void resultDecided(PlayLayer* play, bool won) = 0;
    /// The hint turned the cannon to the bot's aim (the replay notes it).
    virtual void hintShown(PlayLayer* play) = 0;
    /// Opens the pause menu over the level.
    virtual void pauseGame(PlayLayer* play) = 0;
    /// Opens the tip of a level by its shown number, if it has one.
    virtual void showTip(PlayLayer* play, int level) = 0;
    /// Opens the tip of a kind of bubble or a prop by its id (LevelTips).
    virtual void openTip(PlayLayer* play, const std::string& id) = 0;
    /// Puts the result screen over the level that has just ended.
    virtual void showResult(PlayLayer* play) = 0;
    /// Reports an edited level written to `path` (level by its shown number; `ok` false when it did not land).
    virtual void levelSaved(int level, const std::string& path, bool ok) = 0;
    /// A line for the designer from the editor (a level code copied, or why a paste was refused).
    virtual void editorNote(const std::string& line, bool failed) = 0;
};

/// The play screen's way out (the shell's, made on first use and never destroyed).
PlayExits& playExits();
