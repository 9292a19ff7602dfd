// SPDX-License-Identifier: MIT
#include "shell/ShellPlayExits.h"

#include "editor/LevelEditor.h"
#include "play/PlayLayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"
#include "screens/PopManager.h"

// Forwards the play screen's events to static functions of the recorder, the pop-ups and the level
// editor, so that the play code needs only the PlayExits interface. The result screen is the
// exception, as it is built and attached here.
void ShellPlayExits::attemptBegins(PlayLayer* play) { ReplayRecorder::attemptBegins(play); }

void ShellPlayExits::layerGone(PlayLayer* play) { ReplayRecorder::layerGone(play); }

void ShellPlayExits::resultDecided(PlayLayer* play, bool won) { ReplayRecorder::resultDecided(play, won); }

void ShellPlayExits::hintShown(PlayLayer* play) { ReplayRecorder::hintShown(play); }

void ShellPlayExits::pauseGame(PlayLayer* play) { PopManager::pauseGame(play); }

void ShellPlayExits::showTip(PlayLayer* play, int level) { PopManager::showTip(play, level); }

void ShellPlayExits::openTip(PlayLayer* play, const std::string& id) { PopManager::openTip(play, id); }

void ShellPlayExits::showResult(PlayLayer* play) {
    // The result becomes a sibling of the play layer, not its child, so a layer that is null or
    // has no parent shows nothing.
    if (GameOver* result = GameOver::create(play); result && play && play->getParent())
        play->getParent()->addChild(result);
}

void ShellPlayExits::levelSaved(int level, const std::string& path, bool ok) {
    LevelEditor::levelSaved(level, path, ok);
}

void ShellPlayExits::editorNote(const std::string& line, bool failed) { LevelEditor::note(line, failed); }

PlayExits& playExits() {
    // One instance, built on the first call, serves every caller; it stays owned here and must not
    // be deleted.
    static ShellPlayExits exits;
    return exits;
}
