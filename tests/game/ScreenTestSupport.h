// SPDX-License-Identifier: MIT
#pragma once
// Shared set-up for the screens' tests: the packaged art, a recording host, a frozen game clock, tap helpers.

#include "GameTestSupport.h"
#include "base/GameWide.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "persistence/GameClock.h"
#include "play/PlayLayer.h"
#include "presentation/SoundManager.h"
#include "screens/PopManager.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"

#include "audio/Audio.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "render/TextLabel.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orbveil_test {

/// Times a cue was played since the fixture began.
inline int cuesPlayed(const std::string& cue) {
    const auto& cues = SoundManager::playedCues();
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
}

class ScreenTest : public ::testing::Test {
protected:
    /// The frozen clock of every test: a time past 2038, so 64-bit seconds are exercised throughout.
    static constexpr int64_t kNow = 4102444800;  // 2100-01-01

    ScreenTest() {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/tests/data/levels/");
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();
        HostBridge::install(&host);
        GameClock::freezeAt(kNow);
        GameClock::setOffset(0);
        SoundManager::playedCues().clear();
        PopManager::tippingCnt = 0;
        CallBack::_adHeight = 0;
        ShoppingLayer::declineAtOnce = true;  // the pre-level offer closes unbought unless a test shops
        gameWide().levelTipsOnly = true;      // the tips of kinds and props only where a test opens them
        srand48(2024);
    }
    ~ScreenTest() override {
        // Screens save progress when they die: let them go while the writable directory still exists.
        ov::Director::instance().reset();
        HostBridge::install(nullptr);
        GameClock::freezeAt(std::nullopt);
        GameClock::setOffset(0);
        CallBack::_adHeight = 0;
        ShoppingLayer::declineAtOnce = false;
        gameWide().levelTipsOnly = false;
        ov::TextLabel::purgeFonts();
    }

    /// Puts a scene on screen as the first one and runs a frame.
    void present(ov::Scene* scene) {
        ov::Director::instance().runScene(scene);
        h.stepFrames(1);
    }
    /// The layer of type T directly under the running scene, or nullptr (also during a transition).
    template <class T>
    T* runningLayer() const {
        ov::Scene* s = h.scene();
        if (!s) return nullptr;
        for (ov::Node* c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    /// Where a node's centre is on screen.
    static ov::Vec2 centreOf(const ov::Node* node) {
        const ov::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    /// Taps the centre of a node.
    void tapNode(const ov::Node* node) {
        const ov::Vec2 at = centreOf(node);
        h.tap(at.x, at.y);
    }
    /// Taps the child `button` of the panel of the pop-up overlay named `overlay`; false when either is missing.
    bool tapPopupButton(const std::string& overlay, const std::string& button) {
        ov::Node* o = h.findByName(overlay);
        ov::Node* panel = o ? o->getChildByName("panel") : nullptr;
        ov::Node* b = panel ? panel->getChildByName(button) : nullptr;
        if (!b) return false;
        tapNode(b);
        return true;
    }
    /// Throws the progress store away after saving it, as quitting and starting the program again does.
    static void restartProgram() {
        ov::Director::instance().reset();
        DataManager::getInstance()->saveData();
        DataManager::resetForTests();
        SoundManager::playedCues().clear();
    }
    static bool musicPlaying() { return ov::Audio::instance().backend().isBackgroundMusicPlaying(); }

    ov::Harness h;
    TempWritableDir dir;
    RecordingHost host;
};

}  // namespace orbveil_test
