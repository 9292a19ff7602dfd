// SPDX-License-Identifier: MIT
#pragma once
// Shared fixtures for the play-screen tests: a bare field on a running scene, and a full play screen of a level.

#include "GameTestSupport.h"

#include "Bubble.h"
#include "BubbleManager.h"
#include "Cannon.h"
#include "CallBack.h"
#include "DataManager.h"
#include "LevelData.h"
#include "PlayLayer.h"
#include "PopManager.h"
#include "RecordingHost.h"
#include "ShoppingLayer.h"
#include "SoundManager.h"
#include "StringUtil.h"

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
class BareField : public ::testing::Test {
protected:
    BareField() {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        layer = ov::RefPtr<PlayLayer>::adopt(new PlayLayer());
        layer->ov::Layer::init();
        playLayer = layer.get();
        layer->visibleSize = ov::Director::instance().getVisibleSize();
        layer->barTopY = layer->visibleSize.height - 90;
        layer->bar = ArtSprite::createWithSpriteFrameName("bar.png");
        layer->bar->setContentSize({720, 16});
        layer->bar->setAnchorPoint({0.5f, 0.0f});
        layer->bar->setPosition(360, layer->barTopY);
        layer->addChild(layer->bar);
        layer->cannon = Cannon::create();
        layer->cannon->setPosition(360, layer->visibleSize.height * 0.5f - 427);
        layer->addChild(layer->cannon);
        ov::Scene* scene = ov::Scene::create();
        scene->addChild(layer.get());
        ov::Director::instance().runScene(scene);
        harness.stepFrames(1);
        SoundManager::playedCues().clear();
        srand48(12345);
    }
    ~BareField() override {
        // The layer saves progress when it dies: let it go while its writable directory still exists.
        ov::Director::instance().reset();
        layer.reset();
    }

    /// Puts a bubble of `kind` at a cell, as the level set-up does; stones join the stone list.
    Bubble* put(int row, int col, BUBBLE_TYPE kind, bool candy = false, bool skull = false) {
        Bubble* b = Bubble::create(kind, candy, skull);
        b->setRowCol(RowCol(row, col));
        b->setPosition(BubbleManager::getPostionByRowCol(RowCol(row, col)));
        layer->bar->addChild(b);
        layer->board[row][col] = b;
        layer->lowestRow = std::max(layer->lowestRow, row);
        if (isStoneType(kind)) layer->stoneBubbles.emplace_back(b);
        if (candy) layer->candyCount += 1;
        return b;
    }
    /// Fills a row's cells from a string of kind letters: '.' empty, '1'-'7' colours, 'S'/'s'/'x' stones 1/2/3,
    /// 'R' rubber, 'L' leaf, 'T' transparent.
    void putRow(int row, const std::string& cells) {
        for (int col = 0; col < static_cast<int>(cells.size()) && col < MAX_COLS; ++col) {
            const char ch = cells[static_cast<size_t>(col)];
            BUBBLE_TYPE kind = B_0;
            switch (ch) {
            case '.': continue;
            case 'S': kind = B_STONE_1; break;
            case 's': kind = B_STONE_2; break;
            case 'x': kind = B_STONE_3; break;
            case 'R': kind = B_RUBBER; break;
            case 'L': kind = B_LEAF; break;
            case 'T': kind = B_TRANSPARENT; break;
            default: kind = static_cast<BUBBLE_TYPE>(ch - '0');
            }
            put(row, col, kind);
        }
    }
    /// Occupied cells, top row first.
    std::vector<std::pair<int, int>> occupied() const {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c)
                if (layer->board[r][c]) cells.emplace_back(r, c);
        return cells;
    }

    ov::Harness harness;
    TempWritableDir dir;
    ov::RefPtr<PlayLayer> layer;
};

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
        PopManager::tipingCnt = 0;
        CallBack::_adHight = 0;
        ShoppingLayer::declineAtOnce = true;  // levels are played without shopping unless a test shops
        HostBridge::install(&host);           // the shop and the result screen ask the host (videos, adverts)
        srand48(2024);
    }
    ~PlayScreen() override {
        ov::Director::instance().reset();
        HostBridge::install(nullptr);
        CallBack::_adHight = 0;
        ShoppingLayer::declineAtOnce = false;
    }

    /// Presents level `level` (0-based) and runs its first frame.
    PlayLayer* start(int level) {
        DataManager::getInstance()->setCurrentLevel(level);
        ov::Director::instance().runScene(PlayLayer::createScene());
        harness.stepFrames(1);
        return playLayer;
    }

    ov::Harness harness;
    TempWritableDir dir;
    RecordingHost host;
};

}  // namespace orbveil_test
