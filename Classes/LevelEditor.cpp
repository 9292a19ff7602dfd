// SPDX-License-Identifier: MIT
#include "LevelEditor.h"

#include "DataManager.h"
#include "PlayDump.h"
#include "PlayLayer.h"

#include "core/Log.h"
#include "scene/Director.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where "print" reports go; the desktop flag points it at standard output.
LevelEditor::Reporter& reporter() {
    static LevelEditor::Reporter r;
    return r;
}

bool parseLevel(const char* text, int& level) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v < 1 || v > PlayDump::MAX_LEVEL) return false;
    level = static_cast<int>(v);
    return true;
}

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

bool LevelEditor::takeEditFlag(std::vector<char*>& args, std::string& error) {
    bool hasLevelFlag = false;
    for (size_t i = 1; i < args.size(); ++i)
        if (std::strcmp(args[i], "--level") == 0 || std::strncmp(args[i], "--level=", 8) == 0) hasLevelFlag = true;
    for (size_t i = 1; i < args.size(); ++i) {
        const char* a = args[i];
        const char* value = nullptr;
        size_t taken = 1;
        if (std::strcmp(a, "--edit") == 0) {
            if (i + 1 >= args.size()) {
                error = "--edit needs a level number from 1 to 210";
                return false;
            }
            value = args[i + 1];
            taken = 2;
        } else if (std::strncmp(a, "--edit=", 7) == 0) {
            value = a + 7;
        } else {
            continue;
        }
        int level = 0;
        if (!parseLevel(value, level)) {
            error = std::string("--edit needs a level number from 1 to 210, not '") + value + "'";
            return false;
        }
        if (hasLevelFlag) {
            error = "--edit and --level each open a level; give one of them";
            return false;
        }
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + taken));
        setReporter([](const std::string& line, bool failed) {
            std::FILE* out = failed ? stderr : stdout;
            std::fprintf(out, "%s\n", line.c_str());
            std::fflush(out);
        });
        // Runs on the first frame, after the start-up has put up its first scene, which this replaces.
        ov::Director::instance().runOnMainThread([level] { startEditing(level); });
        return true;
    }
    return true;
}

PlayLayer* LevelEditor::startEditing(int level) {
    PlayDump::startLevel(level);
    PlayLayer* layer = playLayer;
    if (!layer) return nullptr;
    // The start call-back would open the level's tip and then the prop offer, pop-ups that swallow every
    // touch; nothing else runs on the layer yet.
    layer->stopAllActions();
    layer->isEditMode = true;
    layer->initEditBoard();
    return layer;
}

std::vector<std::string> LevelEditor::savedLines(int level, const std::string& path, bool ok) {
    const std::string n = std::to_string(level);
    if (!ok) return {"Level " + n + " could not be written to " + path};
    return {"Level " + n + " written to " + path,
            "To pin it as packaged level " + n + ", from the source tree run:",
            "  cp " + shellQuoted(path) + " assets/levels/" + n + ".b && tools/levels/regenerate.sh"};
}

void LevelEditor::levelSaved(int level, const std::string& path, bool ok) {
    ov::logLine(ok ? "Level editor: level %d written to %s" : "Level editor: level %d could not be written to %s",
                level, path.c_str());
    if (!reporter()) return;
    for (const std::string& line : savedLines(level, path, ok)) reporter()(line, !ok);
}

void LevelEditor::setReporter(Reporter r) { reporter() = std::move(r); }
