// SPDX-License-Identifier: MIT
#pragma once
// Shared fixtures for the play-screen tests: a bare field on a running scene, and a full play screen of a level.

#include "GameTestSupport.h"
#include "PlayField.h"
#include "base/GameWide.h"

#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"
#include "play/Bubble.h"
#include "play/BubbleManager.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"
#include "presentation/SoundManager.h"
#include "screens/PopManager.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace orbveil_test {

/// Number of times a cue was played since the fixture began.
inline int cueCount(const std::string& cue) {
    const auto& cues = SoundManager::playedCues();
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
}

/// A play layer that was never set up, holding only a bar, on a running scene: the board searches' test bench.
class BareField : public ::testing::Test, public PlayField {};

/// Writes level `level`'s file (0-based) into the writable directory with the game's level writer.
inline void writeLevel(int level, int shots, const std::vector<std::string>& rows) {
    std::vector<std::array<int, MAX_COLS>> grid;
    for (const std::string& line : rows) {
        std::array<int, MAX_COLS> cells{};
        const std::vector<std::string> pieces = StringUtil::split(line.c_str(), ",");
        for (size_t k = 0; k < pieces.size() && k < cells.size(); ++k) cells[k] = std::atoi(pieces[k].c_str());
        grid.push_back(cells);
    }
    std::filesystem::create_directories(ov::FileUtils::instance().writablePath() + "levelsout");
    const std::string text = LevelData::formatText(shots, grid);
    const std::string path = ov::FileUtils::instance().writablePath() + "levelsout/" + std::to_string(level + 1) + ".b";
    ov::FileUtils::instance().writeString(path, StringUtil::encodeData(text.c_str()));
}

/// A full play screen of one level, built as the router builds it, on the harness.
class PlayScreen : public ::testing::Test {
protected:
    PlayScreen() {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/tests/data/levels/");
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();  // the shared sprite sheets, as the start-up loads them
        SoundManager::playedCues().clear();
        PopManager::tippingCnt = 0;
        CallBack::_adHeight = 0;
        ShoppingLayer::declineAtOnce = true;  // levels are played without shopping unless a test shops
        gameWide().levelTipsOnly = true;      // the tips of kinds and props only where a test opens them
        HostBridge::install(&host);           // the shop and the result screen ask the host (videos, adverts)
        srand48(2024);
    }
    ~PlayScreen() override {
        ov::Director::instance().reset();
        HostBridge::install(nullptr);
        CallBack::_adHeight = 0;
        ShoppingLayer::declineAtOnce = false;
        gameWide().levelTipsOnly = false;
    }

    /// Presents level `level` (0-based) and runs its first frame.
    PlayLayer* start(int level) {
        DataManager::getInstance()->setCurrentLevel(level);
        ov::Scene* scene = PlayLayer::createScene();
        ov::Director::instance().runScene(scene);
        harness.stepFrames(1);
        return PlayLayer::inScene(scene);
    }

    ov::Harness harness;
    TempWritableDir dir;
    RecordingHost host;
};

}  // namespace orbveil_test
