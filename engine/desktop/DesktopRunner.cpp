// SPDX-License-Identifier: MIT
#include "desktop/DesktopRunner.h"

#include "audio/Audio.h"
#include "audio/headless/SilentAudio.h"
#include "core/Log.h"
#include "desktop/RenderBackends.h"
#include "desktop/ScriptCommands.h"
#include "platform/Clipboard.h"
#include "platform/FramePacer.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlDesktopWindow.h"
#include "render/sdl/SdlFonts.h"
#include "scene/Director.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

namespace ov {

namespace {
// The signal that asked the run to end (0: none yet). The handler only sets it; the frame loop acts on it.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void noteStopSignal(int signal) { gStopSignal = signal; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}
}  // namespace

int64_t realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

DesktopRunner::DesktopRunner(RunOptions options)
    : options_(std::move(options)),
      settings_(options_.settingsPath),
      pad_([](KeyCode code, bool pressed) { Director::instance().handleKey(code, pressed); }),
      window_(std::make_unique<SdlDesktopWindow>(pad_)) {}

DesktopRunner::~DesktopRunner() { shutdown(); }

void DesktopRunner::installOpenedAudio() {
    if (!openedAudio_) return;  // no device: the silent recorder stays (the window's openAudio logged why)
    // What the game asked of the player while the device was opening: its preloads, volumes and music.
    std::unique_ptr<AudioBackend> early = Audio::instance().setBackend(std::move(openedAudio_));
    AudioBackend& real = Audio::instance().backend();
    if (auto* rec = dynamic_cast<SilentAudio*>(early.get())) {
        real.setEffectsVolume(rec->getEffectsVolume());
        real.setBackgroundMusicVolume(rec->getBackgroundMusicVolume());
        for (const PreloadRecord& p : rec->preloads())
            p.kind == SoundKind::Effect ? real.preloadEffect(p.file) : real.preloadBackgroundMusic(p.file);
        if (rec->isBackgroundMusicPlaying()) {
            bool loop = true;
            for (const PlayRecord& r : rec->plays())
                if (r.kind == SoundKind::Music) loop = r.loop;
            real.playBackgroundMusic(rec->musicFile(), loop);
        }
    }
}

bool DesktopRunner::createWindowView(const std::string& title, int width, int height, float zoom) {
    if (renderer_) {
        logLine("Desktop: a view exists already; \"%s\" is not created", title.c_str());
        return false;
    }
    if (width <= 0 || height <= 0 || !(zoom > 0)) {
        logLine("Desktop: bad view size %d x %d at zoom %g", width, height, static_cast<double>(zoom));
        return false;
    }
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * zoom)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * zoom)));
    Director& d = Director::instance();
    if (options_.headless) {
        framePixels_ = Size(static_cast<float>(w), static_cast<float>(h));
        d.setFrameSize(framePixels_);
        auto offscreen = std::make_unique<OffscreenRenderer>(framePixels_);
        if (!offscreen->isValid()) {
            logLine("Desktop: cannot create the offscreen surface of %d x %d", w, h);
            return false;
        }
        renderer_ = std::move(offscreen);
        d.setRenderer(renderer_.get());
        return true;
    }
    if (!window_->startVideo()) return false;
    renderer_ = window_->open(title, w, h, options_.settingsPath.empty() ? nullptr : &settings_.window());
    if (!renderer_) return false;
    d.setRenderer(renderer_.get());
    return true;
}

std::string DesktopRunner::resizeHeadlessFrame(int width, int height) {
    if (!options_.headless) return "frame works only with --headless (a window is resized by its user)";
    const Size pixels(static_cast<float>(width), static_cast<float>(height));
    auto offscreen = std::make_unique<OffscreenRenderer>(pixels);
    if (!offscreen->isValid())
        return "cannot create the offscreen surface of " + std::to_string(width) + " x " + std::to_string(height);
    Director& d = Director::instance();
    d.setRenderer(offscreen.get());
    renderer_ = std::move(offscreen);
    framePixels_ = pixels;
    d.setFrameSize(framePixels_);
    d.requestRedraw();
    return {};
}

Vec2 DesktopRunner::pixelToDesign(Vec2 pixel) const {
    if (!renderer_) return Director::instance().frameToDesign(pixel);
    if (options_.headless) return static_cast<const OffscreenRenderer&>(*renderer_).pixelToDesign(pixel);
    return window_->pixelToDesign(pixel);
}

bool DesktopRunner::saveScreenshot(const std::string& path) {
    Director& d = Director::instance();
    if (options_.headless && renderer_) return static_cast<OffscreenRenderer&>(*renderer_).savePng(path);
    // A window's back buffer is gone after it is presented: draw the scene once more offscreen.
    Size size = framePixels().width > 0 ? framePixels() : d.getFrameSize();
    OffscreenRenderer offscreen(size);
    if (!offscreen.isValid()) return false;
    Renderer* previous = d.getRenderer();
    d.setRenderer(&offscreen);
    d.drawScene();
    d.setRenderer(previous);
    return offscreen.savePng(path);
}

void DesktopRunner::phase(const char* name) {
    auto now = std::chrono::steady_clock::now();
    if (options_.reportStartup)
        std::fprintf(stderr, "orbveil: start-up step %-8s %6.1f ms\n", name,
                     std::chrono::duration<double, std::milli>(now - phaseStart_).count());
    phaseStart_ = now;
}

int DesktopRunner::run(Application& app) {
    if (!begin(app)) return exitCode_;
    while (frame(app)) {
    }
    return end(app);
}

bool DesktopRunner::begin(Application& app) {
    Director& d = Director::instance();
    exitCode_ = 0;
    stopSignal_ = 0;
    frameCount_ = 0;
    phaseStart_ = std::chrono::steady_clock::now();
    auto fail = [&] {
        app.setViewHost(nullptr);
        shutdown();
        exitCode_ = 1;
        return false;
    };
    SdlFonts::installIfNone();
    Audio::instance().setBackend(std::make_unique<SilentAudio>());
    Clipboard::instance().setBackend(nullptr);  // headless: a clipboard of its own, in memory
    if (!options_.headless) {
        if (!window_->startVideo()) {
            exitCode_ = 1;
            return false;
        }
        Clipboard::instance().setBackend(std::make_unique<SdlClipboard>());
        if (options_.browserLoop) {
            // No threads in the browser: the device opens here (Web Audio opens at once, suspended until a touch).
            openedAudio_ = window_->openAudio();
        } else {
            // Opening the sound device can take a tenth of a second (a sound server starting up): it runs beside
            // the window's creation and the game's launch, and joins before the first frame.
            audioOpening_ = std::thread([this] {
                openedAudio_ = window_->openAudio();
                window_->endThread();  // the video system keeps an error buffer per thread; this one is not its own
            });
        }
        phase("video");
    }

    if (!options_.headless && !options_.settingsPath.empty()) {
        settings_.load();
        savedPlacement_ = seenPlacement_ = settings_.window();
        if (options_.settingsLoaded) options_.settingsLoaded(settings_);
    }
    app.setViewHost(this);
    app.initDrawingSurfaceAttributes();
    if (!options_.headless) window_->applySurfaceAttributes(app.getDrawingSurfaceAttributes());
    if (!app.applicationDidFinishLaunching()) {
        logLine("Desktop: the application did not finish launching");
        return fail();
    }
    if (!hasView() && !createWindowView("Orbveil", 360, 600, 1.0f)) return fail();
    phase("launch");
    const bool audioOpened = audioOpening_.joinable() || openedAudio_;
    if (audioOpening_.joinable()) audioOpening_.join();
    if (audioOpened) {
        installOpenedAudio();
        phase("audio");
    }

    scripted_ = !options_.scriptPath.empty();
    if (scripted_) {
        installStandardCommands(
            script_, app.hostCalls(), [this](const std::string& p) { return saveScreenshot(p); }, &pad_,
            [this](int w, int h) { return resizeHeadlessFrame(w, h); });
        app.registerScriptCommands(script_);
        if (!script_.loadFile(options_.scriptPath)) {
            std::fprintf(stderr, "orbveil: %s\n", script_.error().c_str());
            return fail();
        }
    }

    // The game always steps its own interval (1/60 s); the pacer says how many steps each display frame gets.
    // The browser calls once a display frame, so its frames are taken as the display's beat.
    pacer_ = FramePacer(d.getAnimationInterval());
    if (window_->vsync() && window_->displayHz() > 0)
        pacer_.setDisplayPeriod(1.0 / window_->displayHz());
    else if (options_.browserLoop)
        pacer_.setDisplayPeriod(d.getAnimationInterval());
    stopped_ = false;
    catchStopSignals();
    return true;
}

void DesktopRunner::catchStopSignals() {
    // The browser ends a page its own way; everywhere else Ctrl+C, a kill and a closed terminal end the run the
    // way the last frame does, so the game's screens save on their way out.
    if (options_.browserLoop || signalsCaught_) return;
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a save being written when the signal comes goes on undisturbed
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &previousActions_[i]);
    signalsCaught_ = true;
}

void DesktopRunner::releaseStopSignals() {
    if (!signalsCaught_) return;
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &previousActions_[i], nullptr);
    signalsCaught_ = false;
}

bool DesktopRunner::stopSignalled() {
    if (gStopSignal == 0 || !signalsCaught_) return false;
    stopSignal_ = gStopSignal;
    stopped_ = true;
    return true;
}

bool DesktopRunner::frame(Application& app) {
    using clock = std::chrono::steady_clock;
    Director& d = Director::instance();
    auto framesLeft = [&] { return options_.frames < 0 || frameCount_ < options_.frames; };
    if (stopped_ || d.isEnded() || !framesLeft() || stopSignalled()) return false;
    auto seconds = [] { return std::chrono::duration<double>(clock::now().time_since_epoch()).count(); };
    if (!options_.headless) window_->pollEvents(app);
    if (d.isEnded()) return false;
    saveSettledPlacement(seconds());
    if (!d.isAnimating()) {
        // In the background nothing is drawn; wait for the window to come back without spinning
        // (the browser stops calling while its page is hidden).
        if (!options_.headless && !options_.browserLoop) window_->waitForEvent(100);
        pacer_.reset();
        ++frameCount_;
        return true;
    }
    const int steps = options_.headless ? 1 : pacer_.advance(seconds());
    if (steps == 0) {
        // Not yet time for a step: the loop sleeps until it is due (nothing new to show before it); the browser
        // calls again at its next display frame.
        if (!options_.browserLoop)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, pacer_.nextStepAt() - seconds())));
        return true;
    }
    const float fixedDt = static_cast<float>(d.getAnimationInterval());
    for (int i = 0; i < steps && !d.isEnded() && framesLeft(); ++i, ++frameCount_) {
        // Input is read before every step, also the ones that catch up a late frame: what happened during
        // a step reaches the game in the next one.
        if (i > 0 && !options_.headless) window_->pollEvents(app);
        if (d.isEnded() || stopSignalled()) break;
        if (scripted_) {
            ScriptRunner::Status s = script_.advance();
            if (s == ScriptRunner::Status::Failed) {
                std::fprintf(stderr, "orbveil: %s\n", script_.error().c_str());
                exitCode_ = 1;
                stopped_ = true;
                return false;
            }
            if (s == ScriptRunner::Status::Finished || d.isEnded()) {
                stopped_ = true;
                return false;
            }
        }
        pad_.step();  // held gamepad directions repeat by game steps
        // Steps that catch up a late frame update the game without drawing: only the last one is shown.
        d.mainLoop(fixedDt, i == steps - 1 || (options_.frames >= 0 && frameCount_ + 1 >= options_.frames));
        if (startupMs_ < 0) {
            phase("frame");
            int64_t launch = options_.launchRealtimeNs;
            startupMs_ = launch > 0 ? static_cast<double>(realtimeNs() - launch) / 1e6 : 0.0;
            if (options_.reportStartup)
                std::fprintf(stderr, "orbveil: first frame presented %.1f ms after launch\n", startupMs_);
        }
    }
    return true;
}

int DesktopRunner::end(Application& app) {
    if (!options_.screenshot.empty() && !saveScreenshot(options_.screenshot)) {
        std::fprintf(stderr, "orbveil: cannot write the screenshot %s\n", options_.screenshot.c_str());
        exitCode_ = 1;
    }
    app.setViewHost(nullptr);
    shutdown();
    if (stopSignal_ != 0) std::fprintf(stderr, "orbveil: %s ended the run\n", signalName(stopSignal_));
    return exitCode_;
}

void DesktopRunner::saveSettledPlacement(double now) {
    // The window's place, size and fullscreen are saved once a move, a resize or a switch has settled (no
    // change for half a second), not at every step of a drag, and not left to the end of the run.
    if (options_.headless || options_.settingsPath.empty() || !window_->isOpen()) return;
    const WindowPlacement& current = window_->placement();
    if (!(current == seenPlacement_)) {
        seenPlacement_ = current;
        placementSeenAt_ = now;
        return;
    }
    if (seenPlacement_ == savedPlacement_ || now - placementSeenAt_ < 0.5) return;
    settings_.setWindow(seenPlacement_);
    if (settings_.save()) savedPlacement_ = seenPlacement_;
}

void DesktopRunner::shutdown() {
    if (window_->isOpen() && !options_.settingsPath.empty()) {
        window_->trackPlacement();
        settings_.setWindow(window_->placement());
        settings_.save();
    }
    if (audioOpening_.joinable()) audioOpening_.join();
    openedAudio_.reset();
    Director& d = Director::instance();
    if (renderer_) {
        // Scenes may hold what the renderer made; they go first.
        d.reset();
        if (d.getRenderer() == renderer_.get()) d.setRenderer(nullptr);
        renderer_.reset();
    }
    // The screens have saved: the signals go back to what they did before, ahead of the video system's own
    // handlers, which it takes away as it stops.
    releaseStopSignals();
    window_->close();
    if (!options_.headless) {
        Audio::instance().setBackend(nullptr);      // closes the device
        Clipboard::instance().setBackend(nullptr);  // SDL's goes with the video system
    }
    window_->stopVideo();  // the window run owns the video system; stopping it also ends its helpers
}

}  // namespace ov
