// SPDX-License-Identifier: MIT
#include "desktop/DesktopRunner.h"

#include "audio/Audio.h"
#include "audio/headless/SilentAudio.h"
#include "audio/sdl/SdlAudio.h"
#include "core/Log.h"
#include "desktop/RenderBackends.h"
#include "desktop/ScriptCommands.h"
#include "render/sdl/SdlFonts.h"
#include "render/sdl/SdlWindowRenderer.h"
#include "scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace ov {

int64_t realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int wholeFrames(double& behind, double elapsed, double interval) {
    behind += elapsed;
    const int steps = std::clamp(static_cast<int>(std::lround(behind / interval)), 1, 15);
    // What is left over (less than a frame either way) counts towards the next frame; after a stall, nothing.
    behind = steps == 15 ? 0.0 : std::clamp(behind - steps * interval, -interval, interval);
    return steps;
}

DesktopRunner::DesktopRunner(RunOptions options) : options_(std::move(options)) {}

DesktopRunner::~DesktopRunner() { shutdown(); }

bool DesktopRunner::startVideo() {
    if (videoStarted_) return true;
    // Every hint is set and the event queue is up before the sound device opens on its own thread,
    // so the two threads never touch the same part of SDL.
    // One touch, from either source: SDL must not turn mouse into fingers or fingers into mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine("Desktop: cannot start the video system: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    return true;
}

void DesktopRunner::installOpenedAudio() {
    if (!openedAudio_) return;  // no device: the silent recorder stays (SdlAudio::open logged why)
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

void DesktopRunner::applySurfaceAttributes(const DrawingSurfaceAttributes& a) {
    // Only GL-backed renderers read these; the others ignore them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, a.multisamplingCount));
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
    int w = std::max(1, static_cast<int>(static_cast<float>(width) * zoom + 0.5f));
    int h = std::max(1, static_cast<int>(static_cast<float>(height) * zoom + 0.5f));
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
    if (!startVideo()) return false;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window_) {
        logLine("Desktop: cannot open the window: %s", SDL_GetError());
        return false;
    }
    sdlRenderer_ = createWindowRenderer(window_);
    if (!sdlRenderer_) {
        logLine("Desktop: cannot create a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode{};
    displayHz_ = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    int ow = w, oh = h;
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    framePixels_ = Size(static_cast<float>(ow), static_cast<float>(oh));
    d.setFrameSize(framePixels_);
    renderer_ = std::make_unique<WindowRenderer>(sdlRenderer_, framePixels_);
    d.setRenderer(renderer_.get());
    return true;
}

Vec2 DesktopRunner::pixelToDesign(Vec2 pixel) const {
    if (!renderer_) return Director::instance().frameToDesign(pixel);
    if (options_.headless) return static_cast<const OffscreenRenderer&>(*renderer_).pixelToDesign(pixel);
    return static_cast<const WindowRenderer&>(*renderer_).pixelToDesign(pixel);
}

bool DesktopRunner::saveScreenshot(const std::string& path) {
    Director& d = Director::instance();
    if (options_.headless && renderer_) return static_cast<OffscreenRenderer&>(*renderer_).savePng(path);
    // A window's back buffer is gone after it is presented: draw the scene once more offscreen.
    Size size = framePixels_.width > 0 ? framePixels_ : d.getFrameSize();
    OffscreenRenderer offscreen(size);
    if (!offscreen.isValid()) return false;
    Renderer* previous = d.getRenderer();
    d.setRenderer(&offscreen);
    d.drawScene();
    d.setRenderer(previous);
    return offscreen.savePng(path);
}

void DesktopRunner::pollEvents(Application& app) {
    Director& d = Director::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: app.requestExit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!background_) {
                background_ = true;
                app.applicationDidEnterBackground();
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (background_) {
                background_ = false;
                app.applicationWillEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background_) {
                background_ = true;
                if (auto t = touches_.cancel()) d.handleTouch(t->phase, 0, pixelToDesign(t->pixel));
                app.applicationDidEnterBackground();
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                       background_) {
                background_ = false;
                app.applicationWillEnterForeground();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                d.requestRedraw();  // a still frame is not drawn again by itself
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdlRenderer_) {
                // The game keeps its layout; the renderer letterboxes it into the new size.
                int ow = 0, oh = 0;
                if (SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) == 0 && ow > 0 && oh > 0) {
                    framePixels_ = Size(static_cast<float>(ow), static_cast<float>(oh));
                    static_cast<WindowRenderer&>(*renderer_).setOutputSize(framePixels_);
                }
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            KeyCode code = keyCodeFromSdl(e.key.keysym.sym);
            if (code != KeyCode::None) d.handleKey(code, e.type == SDL_KEYDOWN);
            break;
        }
        default: {
            int ww = 0, wh = 0;
            if (window_) SDL_GetWindowSize(window_, &ww, &wh);
            auto t = touches_.translate(e, Size(static_cast<float>(ww), static_cast<float>(wh)), framePixels_);
            if (t) d.handleTouch(t->phase, 0, pixelToDesign(t->pixel));
            break;
        }
        }
    }
}

void DesktopRunner::pace() {
    using clock = std::chrono::steady_clock;
    auto interval = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(Director::instance().getAnimationInterval()));
    // vsync at the game's own rate paces alone: a second clock beside it would now and then miss a refresh.
    double gameHz = 1.0 / Director::instance().getAnimationInterval();
    if (vsync_ && displayHz_ > 0 && std::abs(displayHz_ - gameHz) < gameHz * 0.05 && Director::instance().lastFramePresented())
        return;
    auto now = clock::now();
    if (nextFrame_ == clock::time_point{} || now - nextFrame_ > interval) nextFrame_ = now;  // first frame, or fell behind
    nextFrame_ += interval;
    // Without vsync, or on a faster display, the limiter holds the game to its rate.
    if (clock::now() < nextFrame_) std::this_thread::sleep_until(nextFrame_);
}

void DesktopRunner::phase(const char* name) {
    auto now = std::chrono::steady_clock::now();
    if (options_.reportStartup)
        std::fprintf(stderr, "orbveil: start-up step %-8s %6.1f ms\n", name, std::chrono::duration<double, std::milli>(now - phaseStart_).count());
    phaseStart_ = now;
}

int DesktopRunner::run(Application& app) {
    if (!begin(app)) return exitCode_;
    while (frame(app)) {
    }
    return end(app);
}

bool DesktopRunner::begin(Application& app) {
    exitCode_ = 0;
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
    if (!options_.headless) {
        if (!startVideo()) {
            exitCode_ = 1;
            return false;
        }
        if (options_.browserLoop) {
            // No threads in the browser: the device opens here (Web Audio opens at once, suspended until a touch).
            openedAudio_ = SdlAudio::open();
        } else {
            // Opening the sound device can take a tenth of a second (a sound server starting up): it runs beside
            // the window's creation and the game's launch, and joins before the first frame.
            audioOpening_ = std::thread([this] {
                openedAudio_ = SdlAudio::open();
                SDL_TLSCleanup();  // SDL keeps an error buffer per thread; this one is not SDL's own
            });
        }
        phase("video");
    }

    app.setViewHost(this);
    app.initDrawingSurfaceAttributes();
    if (!options_.headless) applySurfaceAttributes(app.getDrawingSurfaceAttributes());
    if (!app.applicationDidFinishLaunching()) {
        logLine("Desktop: the application did not finish launching");
        return fail();
    }
    if (!hasView() && !createWindowView("Orbveil", 360, 600, 1.0f)) return fail();
    phase("launch");
    if (audioOpening_.joinable()) audioOpening_.join();
    if (openedAudio_) {
        installOpenedAudio();
        phase("audio");
    }

    scripted_ = !options_.scriptPath.empty();
    if (scripted_) {
        installStandardCommands(script_, app.hostCalls(), [this](const std::string& p) { return saveScreenshot(p); });
        app.registerScriptCommands(script_);
        if (!script_.loadFile(options_.scriptPath)) {
            std::fprintf(stderr, "orbveil: %s\n", script_.error().c_str());
            return fail();
        }
    }
    return true;
}

bool DesktopRunner::frame(Application& app) {
    using clock = std::chrono::steady_clock;
    Director& d = Director::instance();
    if (d.isEnded() || (options_.frames >= 0 && frameCount_ >= options_.frames)) return false;
    ++frameCount_;
    if (scripted_) {
        ScriptRunner::Status s = script_.advance();
        if (s == ScriptRunner::Status::Failed) {
            std::fprintf(stderr, "orbveil: %s\n", script_.error().c_str());
            exitCode_ = 1;
            return false;
        }
        if (s == ScriptRunner::Status::Finished || d.isEnded()) return false;
    }
    if (!options_.headless) pollEvents(app);
    if (d.isEnded()) return false;
    if (!d.isAnimating()) {
        // In the background nothing is drawn; wait for the window to come back without spinning
        // (the browser stops calling while its page is hidden).
        if (!options_.headless && !options_.browserLoop) SDL_WaitEventTimeout(nullptr, 100);
        return true;
    }
    const float fixedDt = static_cast<float>(d.getAnimationInterval());
    float dt = fixedDt;
    auto now = clock::now();
    if (!options_.headless && lastFrame_ != clock::time_point{}) {
        // Game time goes in whole frames, so that a level plays the same whatever the display does (a
        // replay repeats the steps): the real time since the last frame, with what earlier rounding left
        // over, in frames from 1 to 15 (a stall, a dragged window or a debugger, is not passed on whole).
        const int steps = wholeFrames(behind_, std::chrono::duration<double>(now - lastFrame_).count(), fixedDt);
        dt = fixedDt * static_cast<float>(steps);
    }
    lastFrame_ = now;
    d.mainLoop(dt);
    if (startupMs_ < 0) {
        phase("frame");
        int64_t launch = options_.launchRealtimeNs;
        startupMs_ = launch > 0 ? static_cast<double>(realtimeNs() - launch) / 1e6 : 0.0;
        if (options_.reportStartup) std::fprintf(stderr, "orbveil: first frame presented %.1f ms after launch\n", startupMs_);
    }
    if (!options_.headless && !options_.browserLoop) pace();
    return true;
}

int DesktopRunner::end(Application& app) {
    if (!options_.screenshot.empty() && !saveScreenshot(options_.screenshot)) {
        std::fprintf(stderr, "orbveil: cannot write the screenshot %s\n", options_.screenshot.c_str());
        exitCode_ = 1;
    }
    app.setViewHost(nullptr);
    shutdown();
    return exitCode_;
}

void DesktopRunner::shutdown() {
    if (audioOpening_.joinable()) audioOpening_.join();
    openedAudio_.reset();
    Director& d = Director::instance();
    if (renderer_) {
        // Scenes may hold what the renderer made; they go first.
        d.reset();
        if (d.getRenderer() == renderer_.get()) d.setRenderer(nullptr);
        renderer_.reset();
    }
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (!options_.headless) Audio::instance().setBackend(nullptr);  // closes the device
    if (videoStarted_) SDL_Quit();  // the window run owns SDL; this also ends its helpers (D-Bus and the like)
    videoStarted_ = false;
}

}  // namespace ov
