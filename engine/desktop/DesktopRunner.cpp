// SPDX-License-Identifier: MIT
#include "desktop/DesktopRunner.h"

#include "audio/Audio.h"
#include "audio/headless/SilentAudio.h"
#include "audio/sdl/SdlAudio.h"
#include "core/Log.h"
#include "desktop/RenderBackends.h"
#include "desktop/ScriptCommands.h"
#include "platform/FramePacer.h"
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

DesktopRunner::DesktopRunner(RunOptions options)
    : options_(std::move(options)),
      settings_(options_.settingsPath),
      pad_([](KeyCode code, bool pressed) { Director::instance().handleKey(code, pressed); }) {}

Size DesktopRunner::firstWindowSize(int width, int height, int displayHeight, int usableHeight) {
    if (width <= 0 || height <= 0 || displayHeight <= 0) return Size(static_cast<float>(width), static_cast<float>(height));
    // The window's frame and the panels take some of the display: never more than the usable height.
    int h = static_cast<int>(std::lround(displayHeight * 0.85));
    if (usableHeight > 0) h = std::min(h, usableHeight);
    const int w = static_cast<int>(std::lround(static_cast<double>(h) * width / height));
    return Size(static_cast<float>(w), static_cast<float>(h));
}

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
    sdlPad_.start();  // without pads (or the subsystem) the game plays on with keyboard and mouse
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
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (!options_.settingsPath.empty()) {
        // The player's window: as it was left, else sized to the display.
        const WindowPlacement& saved = settings_.window();
        SDL_DisplayMode desktop{};
        SDL_Rect usable{};
        if (saved.width > 0 && saved.height > 0) {
            w = saved.width;
            h = saved.height;
        } else if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            const int usableH = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
            const Size first = firstWindowSize(w, h, desktop.h, usableH);
            w = static_cast<int>(first.width);
            h = static_cast<int>(first.height);
        }
        if (saved.hasPosition) {
            // Only where a display still is: a monitor unplugged since must not leave the window out of sight.
            const SDL_Point corner{saved.x, saved.y};
            for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
                SDL_Rect bounds{};
                if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
                    x = saved.x;
                    y = saved.y;
                    break;
                }
            }
        }
        if (saved.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        placement_ = saved;
    }
    placement_.width = w;
    placement_.height = h;
    window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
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
    placement_.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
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
        if (sdlPad_.handle(e)) continue;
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
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                trackWindow();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                d.requestRedraw();  // a still frame is not drawn again by itself
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) followOutputSize();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // F11 and Alt+Return belong to the window, not the game. The Return of Alt+Return stays the window's
            // until it is let go, even when Alt is let go first: the game must not see a lone Return release.
            const bool isReturn = e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER;
            const bool altReturn = isReturn && (e.key.keysym.mod & KMOD_ALT);
            if (e.key.keysym.sym == SDLK_F11 || altReturn || (isReturn && windowReturn_)) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) setFullscreen(!placement_.fullscreen);
                if (isReturn) windowReturn_ = e.type == SDL_KEYDOWN;
                break;
            }
            // A held key's repeats come as presses (the aim turns on while an arrow is held).
            KeyCode code = keyCodeFromSdl(e.key.keysym.sym);
            if (code != KeyCode::None) d.handleKey(code, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // One press and release of a wheel key per notch; the map glides as after a short drag.
            const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            const KeyCode code = notches > 0 ? KeyCode::WheelUp : KeyCode::WheelDown;
            for (int i = 0; i < std::min(std::abs(notches), 10); ++i) {
                d.handleKey(code, true);
                d.handleKey(code, false);
            }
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
    Director& d = Director::instance();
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

    if (!options_.headless && !options_.settingsPath.empty()) {
        settings_.load();
        if (options_.settingsLoaded) options_.settingsLoaded(settings_);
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
    const bool audioOpened = audioOpening_.joinable() || openedAudio_;
    if (audioOpening_.joinable()) audioOpening_.join();
    if (audioOpened) {
        installOpenedAudio();
        phase("audio");
    }

    scripted_ = !options_.scriptPath.empty();
    if (scripted_) {
        installStandardCommands(script_, app.hostCalls(), [this](const std::string& p) { return saveScreenshot(p); },
                                &pad_);
        app.registerScriptCommands(script_);
        if (!script_.loadFile(options_.scriptPath)) {
            std::fprintf(stderr, "orbveil: %s\n", script_.error().c_str());
            return fail();
        }
    }

    // The game always steps its own interval (1/60 s); the pacer says how many steps each display frame gets.
    // The browser calls once a display frame, so its frames are taken as the display's beat.
    pacer_ = FramePacer(d.getAnimationInterval());
    if (vsync_ && displayHz_ > 0) pacer_.setDisplayPeriod(1.0 / displayHz_);
    else if (options_.browserLoop) pacer_.setDisplayPeriod(d.getAnimationInterval());
    stopped_ = false;
    return true;
}

bool DesktopRunner::frame(Application& app) {
    using clock = std::chrono::steady_clock;
    Director& d = Director::instance();
    auto framesLeft = [&] { return options_.frames < 0 || frameCount_ < options_.frames; };
    if (stopped_ || d.isEnded() || !framesLeft()) return false;
    auto seconds = [] { return std::chrono::duration<double>(clock::now().time_since_epoch()).count(); };
    if (!options_.headless) pollEvents(app);
    if (d.isEnded()) return false;
    if (!d.isAnimating()) {
        // In the background nothing is drawn; wait for the window to come back without spinning
        // (the browser stops calling while its page is hidden).
        if (!options_.headless && !options_.browserLoop) SDL_WaitEventTimeout(nullptr, 100);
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
        if (i > 0 && !options_.headless) pollEvents(app);
        if (d.isEnded()) break;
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
            if (options_.reportStartup) std::fprintf(stderr, "orbveil: first frame presented %.1f ms after launch\n", startupMs_);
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
    return exitCode_;
}

void DesktopRunner::trackWindow() {
    // Only the windowed size and place are remembered: leaving fullscreen goes back to them.
    if (!window_ || placement_.fullscreen || SDL_GetTicks64() < settleUntilMs_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    placement_.hasPosition = true;
}

void DesktopRunner::setFullscreen(bool on) {
    if (!window_ || on == placement_.fullscreen) return;
    if (on) trackWindow();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine("Desktop: cannot %s fullscreen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    placement_.fullscreen = on;
    // The window system reports the sizes it passes through for a moment after the switch; those are not the
    // player's choice. Leaving, the window gets its remembered size and place back.
    settleUntilMs_ = SDL_GetTicks64() + 500;
    if (!on) {
        SDL_SetWindowSize(window_, placement_.width, placement_.height);
        if (placement_.hasPosition) SDL_SetWindowPosition(window_, placement_.x, placement_.y);
    }
    followOutputSize();
}

void DesktopRunner::followOutputSize() {
    // The game keeps its layout; the renderer letterboxes it into the new size.
    int ow = 0, oh = 0;
    if (sdlRenderer_ && SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) == 0 && ow > 0 && oh > 0) {
        framePixels_ = Size(static_cast<float>(ow), static_cast<float>(oh));
        static_cast<WindowRenderer&>(*renderer_).setOutputSize(framePixels_);
        Director::instance().requestRedraw();  // a still frame must be drawn again at the new size
    }
}

void DesktopRunner::shutdown() {
    if (window_ && !options_.settingsPath.empty()) {
        trackWindow();
        settings_.setWindow(placement_);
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
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    sdlPad_.stop();
    if (!options_.headless) Audio::instance().setBackend(nullptr);  // closes the device
    if (videoStarted_) SDL_Quit();  // the window run owns SDL; this also ends its helpers (D-Bus and the like)
    videoStarted_ = false;
}

}  // namespace ov
