// SPDX-License-Identifier: MIT
// The browser program: the game in a canvas, its frames driven by the browser, progress in IndexedDB.

#include "BufferScale.h"
#include "FrameGate.h"
#include "WebClipboard.h"
#include "WebLevelCode.h"
#include "WebProgress.h"
#include "WebQa.h"
#include "screens/PopManager.h"
#include "screens/StartScene.h"
#include "shell/GameApp.h"

#include "persistence/DataManager.h"
#include "presentation/ReduceMotion.h"
#include "qa/PlayDump.h"

#include "audio/Audio.h"
#include "cli/CommandLine.h"
#include "core/Log.h"
#include "desktop/DesktopRunner.h"
#include "desktop/DesktopSettings.h"
#include "desktop/ScriptCommands.h"
#include "files/FileUtils.h"
#include "platform/Clipboard.h"
#include "platform/GameEntry.h"
#include "scene/Director.h"
#include "scene/Transition.h"

#include <emscripten.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Where pre.js mounts the IndexedDB-backed folder and loads it before main runs.
constexpr const char* kDataDir = "/orbveil";

struct WebRun {
    std::unique_ptr<ov::Application> app;
    std::unique_ptr<ov::DesktopRunner> runner;
    ov::ScriptRunner commands;
    std::unique_ptr<WebQa> qa;
    FrameGate gate;
    BufferScale scale;  // the drawing buffer's pixel ratio, lowered while frames fall behind
    long frames = 0;
    long drawn = 0;          // display frames drawn and presented (a still screen draws none)
    double lastFrameMs = 0;  // the work of the last frame (the benchmark reads it)
    bool over = false;
    bool hidden = false;  // the page is hidden: no frames until it shows again
    // What the page was last told: the title is in front (its back leaves the page); nothing is told before the
    // title first shows, so the loading screen pushes no history entry.
    bool titleInFront = true;
    bool titleSeen = false;
    bool replaced = false;   // an import replaced the progress: the game stops saving, the page starts it again
    WebLevelCode levelCode;  // a level code from the page, opened once the title has shown
    WebClipboard* clipboard = nullptr;  // the installed clipboard (the process's Clipboard owns it)
};

WebRun* run = nullptr;

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Tells the page when the title comes to the front or leaves it (Module.orbveilScreen in page.js).
void tellScreen() {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    if (!scene || dynamic_cast<ov::TransitionScene*>(scene)) return;  // half-way between two screens
    const bool title = StartScene::isInFront();
    run->titleSeen = run->titleSeen || title;
    if (!run->titleSeen || title == run->titleInFront) return;
    run->titleInFront = title;
    EM_ASM(
        {
            if (Module.orbveilScreen) Module.orbveilScreen($0 != 0);
        },
        title ? 1 : 0);
}

// The page's device pixel ratio (a zoom or another screen changes it), and the buffer ratio asked of the page.
void adaptBuffer(double intervalMs) {
    const double device = EM_ASM_DOUBLE({ return Module.orbveilDeviceRatio ? Module.orbveilDeviceRatio() : 1; });
    const double before = run->scale.ratio();
    run->scale.setDevice(device);
    run->scale.callback(nowMs(), intervalMs);
    if (run->scale.ratio() == before) return;
    ov::logLine("Web: the drawing buffer goes to %.3g pixels per CSS pixel (the device has %.3g)", run->scale.ratio(),
                device);
    EM_ASM(
        {
            if (Module.orbveilBufferRatio) Module.orbveilBufferRatio($0);
        },
        run->scale.ratio());
}

void frame() {
    if (!run || run->over || run->hidden || run->replaced) return;
    const double intervalMs = ov::Director::instance().getAnimationInterval() * 1000.0;
    // Loading's first frames are slow by nature: frames are judged from the title on.
    if (run->titleSeen) adaptBuffer(intervalMs);
    // The browser calls at its display's rate; the game keeps its own.
    if (!run->gate.due(nowMs(), intervalMs)) return;
    const double began = nowMs();
    run->qa->beforeFrame(run->frames);
    ++run->frames;
    const uint64_t stepsBefore = ov::Director::instance().getFrameCount();
    const bool going = run->runner->frame(*run->app);
    run->lastFrameMs = nowMs() - began;
    if (ov::Director::instance().getFrameCount() != stepsBefore && ov::Director::instance().lastFramePresented())
        ++run->drawn;
    if (going) {
        tellScreen();
        if (run->levelCode.takeTurn(run->titleSeen)) tellScreen();
        return;
    }
    // The game closed (the host's exit): the page shows that it is over.
    run->over = true;
    emscripten_cancel_main_loop();
    run->runner->end(*run->app);
    EM_ASM({
        if (Module.orbveilEnded) Module.orbveilEnded();
    });
}

void storeProgress(const std::string& path) {
    // Every change in the writable folder is journalled at once and goes to IndexedDB (pre.js batches the syncs).
    if (path.rfind(kDataDir, 0) == 0) EM_ASM({ Module.orbveilStore(UTF8ToString($0)); }, path.c_str());
}

// The switches kept beside the progress (reduced motion); the window's place and size are the browser's own.
ov::DesktopSettings& webSettings() {
    static ov::DesktopSettings settings(std::string(kDataDir) + "/settings.json");
    return settings;
}

}  // namespace

extern "C" {

/// JavaScript's QA entry (Module.orbveilQa): script lines in, a JSON answer out (see WebQa::request).
EMSCRIPTEN_KEEPALIVE const char* orbveil_qa(const char* text) {
    static std::string answer;
    answer = run && run->qa ? run->qa->request(text ? text : "") : R"({"ok":false,"error":"the game is not running"})";
    return answer.c_str();
}

/// Milliseconds the last game frame took (script lines, input, update and drawing), for the benchmark.
EMSCRIPTEN_KEEPALIVE double orbveil_frame_ms() { return run ? run->lastFrameMs : 0; }

/// Game steps run so far (1/60 s each): game time, for the benchmark that compares it with real time.
EMSCRIPTEN_KEEPALIVE double orbveil_game_steps() {
    return static_cast<double>(ov::Director::instance().getFrameCount());
}

/// The drawing buffer's pixels per CSS pixel now (the device's own ratio or a step below it), for the benchmark.
EMSCRIPTEN_KEEPALIVE double orbveil_buffer_ratio() { return run ? run->scale.ratio() : 1; }

/// Display frames drawn and presented so far, for the benchmark.
EMSCRIPTEN_KEEPALIVE double orbveil_drawn_frames() { return run ? static_cast<double>(run->drawn) : 0; }

/// The page was hidden (1) or shows again (0): the game and its frames pause, and what changed is saved first.
EMSCRIPTEN_KEEPALIVE void orbveil_page_hidden(int hidden) {
    if (!run || run->over || run->replaced || run->hidden == (hidden != 0)) return;
    run->hidden = hidden != 0;
    if (run->hidden)
        run->app->applicationDidEnterBackground();
    else
        run->app->applicationWillEnterForeground();
}

/// The page menu's export: the progress as `orbveil-data export` writes it, the game's changes saved first
/// (a JSON answer, see WebProgress::exportAnswer).
EMSCRIPTEN_KEEPALIVE const char* orbveil_export_progress() {
    static std::string answer;
    if (run && !run->replaced) DataManager::saveChanges();
    answer = WebProgress::exportAnswer(kDataDir, webSettings());
    return answer.c_str();
}

/// The page menu's import of the file the page put at `path`: checked whole, then all of it or nothing (see
/// WebProgress::importAnswer). Once it is in, the game saves nothing more and the page starts it again on it.
EMSCRIPTEN_KEEPALIVE const char* orbveil_import_progress(const char* path) {
    static std::string answer;
    if (!run || run->over || run->replaced) {
        answer = R"({"ok":false,"message":"The game is not running: nothing was imported."})";
        return answer.c_str();
    }
    std::string text;
    if (!ov::FileUtils::instance().readFile(path ? path : "", text)) {
        answer = R"({"ok":false,"message":"The chosen file could not be read. Nothing was changed."})";
        return answer.c_str();
    }
    // What the game changed goes first, so that the import replaces it and no later save writes over the import.
    DataManager::saveChanges();
    bool imported = false;
    answer = WebProgress::importAnswer(kDataDir, text, webSettings(), imported);
    if (imported) {
        run->replaced = true;
        ov::Audio::instance().pauseAll();
    }
    return answer.c_str();
}

/// A level code from the page (its menu's paste, or a #level= link when `fromLink`): a JSON answer with the one
/// message the page shows (see WebLevelCode::offer); a good code opens its level on the play screen.
EMSCRIPTEN_KEEPALIVE const char* orbveil_open_level_code(const char* code, int fromLink) {
    static std::string answer;
    if (!run || run->over || run->replaced) {
        answer = R"({"ok":false,"message":"The game is not running: no level was opened."})";
        return answer.c_str();
    }
    answer = run->levelCode.offer(code ? code : "", fromLink != 0);
    return answer.c_str();
}

/// The page read `text` from the browser's clipboard: what the editor's paste takes from now on.
EMSCRIPTEN_KEEPALIVE void orbveil_clipboard_read(const char* text) {
    if (run && run->clipboard) run->clipboard->readByPage(text ? text : "");
}

/// The browser's back gesture: the game's back key, pressed and released.
EMSCRIPTEN_KEEPALIVE void orbveil_back() {
    if (!run || run->over) return;
    ov::Director::instance().handleKey(ov::KeyCode::Back, true);
    ov::Director::instance().handleKey(ov::KeyCode::Back, false);
}
}

int main(int argc, char** argv) {
    // The page starts the game with no arguments; Module.arguments may give these two, parsed as every program's.
    int level = 0;
    bool reduceMotion = false;
    ov::cli::CommandLine line("orbveil", "orbveil in the browser");
    line.app()
        .add_option("--level", level, "start with the play screen of level N (1 to 210)")
        ->type_name("N")
        ->check(ov::cli::wholeNumber(1, PlayDump::MAX_LEVEL, "a level number from 1 to 210"));
    line.app().add_flag("--reduce-motion", reduceMotion,
                        "no screen shake, no flashes, a still map arrow, short particle bursts");
    if (const int code = line.run(argc, argv); code != ov::cli::kGoOn) {
        if (code != ov::cli::kSuccess)
            EM_ASM({
                if (Module.orbveilFailed) Module.orbveilFailed("The game was started with a wrong command line.");
            });
        return code;
    }
    if (level) PlayDump::startOnFirstFrame(level);

    ov::FileUtils& files = ov::FileUtils::instance();
    files.setResourceRoot("/");  // res/ is packed at the root of the virtual file system
    files.setWritablePath(kDataDir);
    files.setChangeListener(storeProgress);

    // Reduced motion is kept as on the desktop, in a settings file, here beside the progress in IndexedDB: the
    // pause menu's switch is saved when it is switched; the page's --reduce-motion is for this run only.
    ov::DesktopSettings& settings = webSettings();
    settings.load();
    if (settings.reduceMotion() || reduceMotion) ReduceMotion::setOn(true);
    ReduceMotion::addListener([](bool on) {
        webSettings().setReduceMotion(on);
        webSettings().save();
    });

    // Progress saved by a newer page (another tab updated first) is neither loaded nor saved over: the game does
    // not start, and the player is told to reload, which brings this page up to the newer one.
    if (!DataManager::newerSaveMessage(kDataDir).empty()) {
        ov::logLine("Web: %s", DataManager::newerSaveMessage(kDataDir).c_str());
        EM_ASM({
            if (Module.orbveilFailed)
                Module.orbveilFailed(
                    "This progress was saved by a newer version of Orbveil. Reload the page to update.");
        });
        return 1;
    }

    run = new WebRun();           // lives as long as the page: main returns while the browser goes on calling frame()
    run->titleSeen = level != 0;  // started on a level: the title is behind it already, and back comes to the game
    ov::RunOptions options;
    options.browserLoop = true;
    run->runner = std::make_unique<ov::DesktopRunner>(options);
    run->app.reset(ov::createGameApplication());
    // The help sheet names the file of licences that lies beside the page (the loading screen links it too).
    PopManager::desktopControls += "\nLicences: licenses.txt beside this page.";
    if (!run->app || !run->runner->begin(*run->app)) {
        ov::logLine("Web: the game could not start");
        EM_ASM({
            if (Module.orbveilFailed) Module.orbveilFailed("The game could not start.");
        });
        return 1;
    }
    // The browser's clipboard: the page writes it for the game and hands in what it reads.
    auto clipboard = std::make_unique<WebClipboard>([](const std::string& text) {
        EM_ASM(
            {
                if (Module.orbveilClipboardWrite) Module.orbveilClipboardWrite(UTF8ToString($0));
            },
            text.c_str());
    });
    run->clipboard = clipboard.get();
    ov::Clipboard::instance().setBackend(std::move(clipboard));
    ov::installStandardCommands(run->commands, run->app->hostCalls(),
                                [](const std::string& path) { return run->runner->saveScreenshot(path); });
    run->app->registerScriptCommands(run->commands);
    run->qa = std::make_unique<WebQa>(run->commands);
    run->scale = BufferScale(EM_ASM_DOUBLE({ return Module.orbveilDeviceRatio ? Module.orbveilDeviceRatio() : 1; }));
    emscripten_set_main_loop(frame, 0, 0);
    EM_ASM({
        if (Module.orbveilStarted) Module.orbveilStarted();
    });
    return 0;
}
