// SPDX-License-Identifier: MIT
#pragma once
// Shared set-up for the shell's tests: a headless harness, a recording host and the shell's flags reset.

#include "GameTestSupport.h"
#include "economy/MyCoins.h"
#include "persistence/DataManager.h"
#include "screens/StartScene.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"
#include "shell/Tool.h"

#include "harness/Harness.h"
#include "render/TextLabel.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

#include <gtest/gtest.h>

namespace orbveil_test {

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        DataManager::resetForTests();
        HostBridge::install(&host);
        Tool::loadingOver = 0;
        Tool::loadingMsTime = 2000;
        Tool::adGapSec = 1;
    }
    ~ShellTest() override {
        HostBridge::install(nullptr);
        Tool::loadingOver = 0;
        Tool::loadingMsTime = 2000;
        DataManager::resetForTests();
        ov::TextLabel::purgeFonts();  // open fonts would outlive the test as leaks
    }

    /// Builds the loading scene and hands it to the engine as the first scene, as the start-up does.
    static void startLoading() {
        CallBack::getInstance()->toLoading([](ov::Scene* s) { ov::Director::instance().runScene(s); });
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
    /// The running transition, or nullptr.
    ov::TransitionFade* runningFade() const { return dynamic_cast<ov::TransitionFade*>(h.scene()); }
    /// Number of logged lines equal to `line`.
    int logged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log.lines) n += l == line ? 1 : 0;
        return n;
    }

    ov::Harness h;
    RecordingHost host;
    LogCapture log;
};

}  // namespace orbveil_test
