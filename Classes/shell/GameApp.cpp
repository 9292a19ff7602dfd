// SPDX-License-Identifier: MIT
#include "shell/GameApp.h"
#include "base/GameWide.h"

#include "base/HostBridge.h"
#include "editor/LevelEditor.h"
#include "persistence/DataManager.h"
#include "play/PlayLayer.h"
#include "qa/PlayDump.h"
#include "qa/ScreenCommands.h"
#include "replay/ReplayRecorder.h"
#include "screens/LevelSelectScene.h"
#include "screens/PopManager.h"
#include "screens/StartScene.h"
#include "shell/CallBack.h"
#include "shell/DesktopHost.h"
#include "shell/Loading.h"
#include "shell/Tool.h"

#include "audio/Audio.h"
#include "files/FileUtils.h"
#include "platform/GameEntry.h"
#include "render/TextureCipher.h"
#include "scene/Director.h"
#include "scene/Transition.h"

#include <memory>
#include <thread>

GameApp::GameApp() {
    // The QA script's `host NAME` calls an entry point from another thread, as the host activity does.
    for (const char* name : {"cppExit", "skipLoading", "callcppSeeOverRewardsVideo"}) {
        std::string entry = name;
        hostCalls().add(entry, [entry] {
#ifdef __EMSCRIPTEN__
            hostCallEntry(entry);  // the browser build has no threads; the entry only queues a task either way
#else
            std::thread host([entry] { hostCallEntry(entry); });
            host.join();
#endif
        });
    }
}

GameApp::~GameApp() = default;

void GameApp::initDrawingSurfaceAttributes() {
    ov::DrawingSurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    setDrawingSurfaceAttributes(attributes);
}

bool GameApp::applicationDidFinishLaunching() {
    Tool::init(true, "", 0, "", 1, false, "");
    // Every level attempt is kept as a replay file, except while one is being played back.
    ReplayRecorder::setWriting(!ReplayRecorder::isPlaying());

    ov::Director& director = ov::Director::instance();
    if (!hasView()) createWindowView("Orbveil", 360, 600, 1.0f);
    director.setDesignResolution({720, 1280});
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    // Progress is written when it changes: whatever a frame (or the input before it) changed is saved at its end.
    director.setFrameEndHook([] {
        DataManager::saveChanges();
        relayoutWhenSettled();
    });
    // A resize, fullscreen switch or rotation lays the screens out again once the size has settled.
    director.setVisibleSizeListener([](ov::Size) { gameWide().relayoutDueIn = 2; });
    // The key is a build setting; it must match the packed textures under res/.
    ov::setTextureKey(ORBVEIL_TEXTURE_KEY);
    ov::FileUtils::instance().addSearchPath("res");
    // The band under every screen is kept only where the host really shows a banner in it.
    CallBack::_adHeight = HostBridge::current().showsBanner() ? director.getVisibleSize().width * 0.13f : 0.0f;

    CallBack::getInstance()->toLoading([](ov::Scene* scene) { ov::Director::instance().runScene(scene); });
    return true;
}

void GameApp::registerScriptCommands(ov::ScriptRunner& script) { gameCommands(script); }

void GameApp::gameCommands(ov::ScriptRunner& script) {
    PlayDump::registerCommands(script);
    ScreenCommands::registerCommands(script);
}

void GameApp::relayoutWhenSettled() {
    int& due = gameWide().relayoutDueIn;
    if (due <= 0 || --due > 0) return;
    // A transition is on its way to a screen that is built already: try again once it has landed.
    if (dynamic_cast<ov::TransitionScene*>(ov::Director::instance().getRunningScene())) {
        due = 1;
        return;
    }
    relayoutRunningScreen();
}

bool GameApp::relayoutRunningScreen() {
    ov::Director& director = ov::Director::instance();
    ov::Scene* running = director.getRunningScene();
    if (!running) return false;
    for (ov::Node* child : running->getChildren()) {
        // The loading screen moves its pictures in place: built again, it would start its timers again.
        if (dynamic_cast<Loading*>(child)) {
            Loading::layOut(running);
            return true;
        }
        // The level editor opens again at the new size with the field drawn so far; a level being played keeps
        // the layout its attempt began with.
        if (auto* play = dynamic_cast<PlayLayer*>(child); play && play->isEditMode)
            return LevelEditor::reopenAtVisibleSize(play) != nullptr;
        if (dynamic_cast<StartScene*>(child)) {
            director.replaceScene(StartScene::createScene());
            return true;
        }
        if (auto* map = dynamic_cast<LevelSelectScene*>(child)) {
            const float scrolled = map->container ? map->container->getPositionY() : 0.0f;
            const int focused = map->focusedLevel();
            ov::Scene* scene = LevelSelectScene::createScene();
            for (ov::Node* laid : scene->getChildren())
                if (auto* fresh = dynamic_cast<LevelSelectScene*>(laid); fresh && fresh->container) {
                    fresh->container->setPosition(0, static_cast<float>(fresh->adjustY(static_cast<int>(scrolled))));
                    // The focus stays on its level, and stays in view on the new shape.
                    if (fresh->focusedLevel() != focused) fresh->focusLevel(focused);
                }
            director.replaceScene(scene);
            return true;
        }
    }
    return false;
}

void GameApp::applicationDidEnterBackground() {
    ov::Director::instance().stopAnimation();
    ov::Audio::instance().pauseAll();
    // A phone may end an app in the background without another word: nothing may wait for a later frame.
    DataManager::saveChanges();
}

void GameApp::applicationWillEnterForeground() {
    ov::Audio::instance().resumeAll();
    ov::Director::instance().startAnimation();
}

void GameApp::requestExit() {
    if (exiting_) return;
    exiting_ = true;
    showExitScreen();
}

ov::Application* ov::createGameApplication() {
    // The desktop program has no host activity: the desktop host plays its part, as the QA file says.
    std::shared_ptr<DesktopHost>& held = gameWide().desktopHost;
    if (!held) held = std::make_shared<DesktopHost>();
    DesktopHost& desktop = *held;
    if (!DesktopHost::qaFile().empty()) desktop.loadQaFile(DesktopHost::qaFile());
    HostBridge::install(&desktop);
    PopManager::desktopControls =
        "Mouse: press to aim, release to fire. Keys: arrows, Space, Tab, Esc.\n"
        "Gamepad: stick aims, A fires, X swaps, B goes back.";
#ifndef __EMSCRIPTEN__
    gameWide().askBeforeQuit = true;  // a desktop window has no system back: Escape on the title asks first
#endif
    return new GameApp();
}
