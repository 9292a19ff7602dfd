// SPDX-License-Identifier: MIT
#pragma once
// The shell's side of the play screen's way out: the pop-ups, the result screen, the replay recorder and the editor.

#include "play/PlayExits.h"

/// Hands each call of the play screen to the room that answers it; no state of its own.
class ShellPlayExits : public PlayExits {
public:
    /// Tells the replay recorder.
    void attemptBegins(PlayLayer* play) override;
    /// Tells the replay recorder.
    void layerGone(PlayLayer* play) override;
    /// Tells the replay recorder.
    void resultDecided(PlayLayer* play, bool won) override;
    /// Tells the replay recorder.
    void hintShown(PlayLayer* play) override;
    /// The pause pop-up.
    void pauseGame(PlayLayer* play) override;
    /// The tip pop-up.
    void showTip(PlayLayer* play, int level) override;
    /// The tip pop-up of a kind or a prop.
    void openTip(PlayLayer* play, const std::string& id) override;
    /// A result screen on the level's scene.
    void showResult(PlayLayer* play) override;
    /// The level editor's report.
    void levelSaved(int level, const std::string& path, bool ok) override;
    void editorNote(const std::string& line, bool failed) override;
};
