// SPDX-License-Identifier: MIT
// Fuzzer for saved progress that loads fine but might break the game: the save is read, then the title screen,
// the level map and the current level run for a few seconds each, with a shot fired.

#include "FuzzSupport.h"

#include "base/GameWide.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "persistence/GameClock.h"
#include "persistence/StringUtil.h"
#include "play/PlayLayer.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Director.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
RecordingHost host;
std::string savesDir;

void show(ov::Scene* scene) {
    ov::Director& d = ov::Director::instance();
    if (d.getRunningScene())
        d.replaceScene(scene);
    else
        d.runScene(scene);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    char pattern[] = "/tmp/orbveil-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    fuzz::check(made != nullptr);
    savesDir = std::string(made) + "/";
    HostBridge::install(&host);
    ShoppingLayer::declineAtOnce = true;  // the pre-level offer closes unbought
    return 0;
}

// The first byte picks the saved file (0 to 14); the rest is its JSON text, which the game's codec encodes
// (so the fuzzer reaches the values instead of the encoding), or the file itself when the byte is odd above 127.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int index = data[0] % DataManager::DOCUMENT_COUNT;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool raw = data[0] >= 128 && (data[0] & 1);
    if (!raw && rest.find('\0') != std::string::npos) return 0;

    ov::Harness h;
    std::error_code ec;
    std::filesystem::remove_all(savesDir, ec);
    std::filesystem::create_directories(savesDir, ec);
    std::ofstream(savesDir + DataManager::seasonFileName(index), std::ios::binary)
        << (raw ? rest : StringUtil::encodeData(rest.c_str()));
    ov::FileUtils& files = ov::FileUtils::instance();
    files.setWritablePath(savesDir);
    files.addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    resetGameWide();
    GameClock::freezeAt(4102444800);
    srand48(17);

    CallBack* router = CallBack::getInstance();
    router->toStartScene(show);
    h.stepSeconds(1.5f);
    router->toLevelSelectScene(show);
    h.stepSeconds(0.5f);
    router->toPlayScene(show);
    h.stepSeconds(3.0f);
    h.tap(360, 640);  // closes a tip if one is open
    h.stepSeconds(1.0f);
    h.touchDown(300, 900);
    h.touchMove(320, 1000);
    h.touchUp(320, 1000);
    h.stepSeconds(2.0f);

    // Whatever the file held, the game's own view of it stays in range.
    if (std::getenv("ORBVEIL_FUZZ_LOG"))
        ov::logLine("game_run: %s after the run", PlayLayer::inScene(ov::Director::instance().getRunningScene())
                                                      ? "a level is on screen"
                                                      : "no level on screen");
    DataManager* dm = DataManager::getInstance();
    fuzz::check(dm->getCurrentLevel() >= 0 && dm->getCurrentLevel() < DataManager::LEVEL_COUNT);
    fuzz::check(dm->getMyCoins() >= -DataManager::MAX_COINS && dm->getMyCoins() <= DataManager::MAX_COINS);
    ov::Director::instance().reset();  // screens save as they go
    DataManager::resetForTests();
    return 0;
}
