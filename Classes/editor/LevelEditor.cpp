// SPDX-License-Identifier: MIT
#include "editor/LevelEditor.h"
#include "base/GameWide.h"

#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "play/PlayLayer.h"
#include "qa/PlayDump.h"

#include "core/Log.h"
#include "scene/Director.h"

#include <cstdio>

namespace {

// Where "print" reports go; the desktop flag points it at standard output.
LevelEditor::Reporter& reporter() { return gameWide().editorReporter; }

// A path as one shell word: single quotes, with any single quote inside spelled out.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

void LevelEditor::openOnFirstFrame(int level) {
    setReporter([](const std::string& line, bool failed) {
        std::FILE* out = failed ? stderr : stdout;
        std::fprintf(out, "%s\n", line.c_str());
        std::fflush(out);
    });
    // Runs on the first frame, after the start-up has put up its first scene, which this replaces.
    ov::Director::instance().runOnMainThread([level] { startEditing(level); });
}

PlayLayer* LevelEditor::startEditing(int level) {
    // A level with no file yet (or a broken one) opens as an empty field to be drawn.
    PlayLayer* layer = PlayDump::startLevel(level, false);
    if (!layer) return nullptr;
    // The start call-back would open the level's tip and then the prop offer, pop-ups that swallow every
    // touch; nothing else runs on the layer yet.
    layer->stopAllActions();
    layer->isEditMode = true;
    // A resize opens the editor again at the new size (reopenAtVisibleSize): the screen follows the window.
    ov::Director::instance().releaseVisibleHeight(layer);
    layer->initEditBoard();
    return layer;
}

PlayLayer* LevelEditor::reopenAtVisibleSize(PlayLayer* editing) {
    if (!editing || !editing->isEditMode) return nullptr;
    const std::string drawn = editing->editLevelText();
    PlayLayer* fresh = startEditing(DataManager::getInstance()->getCurrentLevel() + 1);
    if (!fresh) return nullptr;
    // The text holds colour codes as the level file does: read back with the shift that keeps them as they are.
    constexpr int kCodesAsKinds = 6;
    fresh->editReplaceField(LevelData::parse(drawn, kCodesAsKinds, "the level being edited"));
    return fresh;
}

std::vector<std::string> LevelEditor::savedLines(int level, const std::string& path, bool ok) {
    const std::string n = std::to_string(level);
    if (!ok) return {"Level " + n + " could not be written to " + path};
    return {"Level " + n + " written to " + path, "To pin it as packaged level " + n + ", from the source tree run:",
            "  cp " + shellQuoted(path) + " assets/levels/" + n + ".b && tools/levels/regenerate.sh"};
}

void LevelEditor::levelSaved(int level, const std::string& path, bool ok) {
    ov::logLine(ok ? "Level editor: level %d written to %s" : "Level editor: level %d could not be written to %s",
                level, path.c_str());
    if (!reporter()) return;
    for (const std::string& line : savedLines(level, path, ok)) reporter()(line, !ok);
}

void LevelEditor::note(const std::string& line, bool failed) {
    ov::logLine("Level editor: %s", line.c_str());
    if (reporter()) reporter()(line, failed);
}

void LevelEditor::setReporter(Reporter r) { reporter() = std::move(r); }
