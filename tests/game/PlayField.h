// SPDX-License-Identifier: MIT
#pragma once
// A bare play field for tests and benchmarks alike: a play layer that was never set up, with only a bar and a
// cannon, on a running scene, with helpers that lay out bubbles as the level set-up does.

#include "GameTestSupport.h"

#include "persistence/DataManager.h"
#include "play/Bubble.h"
#include "play/BubbleManager.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"
#include "presentation/SoundManager.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Director.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace orbveil_test {

class PlayField {
public:
    /// The field on a fresh harness and writable directory; `loadArt` first loads the shared sprite sheets (the
    /// benchmarks want real pictures), else sprites stay blank. Random draws start from a fixed seed.
    explicit PlayField(bool loadArt = false) {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        if (loadArt) DataManager::getInstance()->loadResource();
        layer = ov::RefPtr<PlayLayer>::adopt(new PlayLayer());
        layer->ov::Layer::init();
        layer->visibleSize = ov::Director::instance().getVisibleSize();
        layer->barTopY = layer->visibleSize.height - 90;
        layer->bar = ArtSprite::createWithSpriteFrameName("bar.png");
        layer->bar->setContentSize({720, 16});
        layer->bar->setAnchorPoint({0.5f, 0.0f});
        layer->bar->setPosition(360, layer->barTopY);
        layer->addChild(layer->bar);
        layer->cannon = Cannon::create(layer.get());
        layer->cannon->setPosition(360, layer->visibleSize.height * 0.5f - 427);
        layer->addChild(layer->cannon);
        ov::Scene* scene = ov::Scene::create();
        scene->addChild(layer.get());
        ov::Director::instance().runScene(scene);
        harness.stepFrames(1);
        SoundManager::playedCues().clear();
        srand48(12345);
    }
    ~PlayField() {
        // The layer saves progress when it dies: let it go while its writable directory still exists.
        ov::Director::instance().reset();
        layer.reset();
    }
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    /// Puts a bubble of `kind` at a cell, as the level set-up does; stones join the stone list.
    Bubble* put(int row, int col, BUBBLE_TYPE kind, bool candy = false, bool skull = false) {
        Bubble* b = Bubble::create(kind, candy, skull);
        b->setRowCol(RowCol(row, col));
        b->setPosition(BubbleManager::getPositionByRowCol(RowCol(row, col)));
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
    /// Empties the field, back to ready with no counters running, and lets a frame drain what was left behind.
    void clear() {
        layer->bar->removeAllChildren();
        for (auto& row : layer->board)
            for (Bubble*& cell : row) cell = nullptr;
        layer->stoneBubbles.clear();
        layer->lowestRow = 0;
        layer->candyCount = 0;
        layer->fallingCount = 0;
        layer->bumpCount = 0;
        layer->comboCount = 0;
        layer->isBarMoving = false;
        layer->gameState = GS_READY;
        layer->stopAllActions();
        harness.stepFrames(1);
        SoundManager::playedCues().clear();
    }

    ov::Harness harness;
    TempWritableDir dir;
    ov::RefPtr<PlayLayer> layer;
};

}  // namespace orbveil_test
