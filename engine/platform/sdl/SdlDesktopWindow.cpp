// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlDesktopWindow.h"

#include "audio/sdl/SdlAudio.h"
#include "core/Log.h"
#include "platform/Application.h"
#include "platform/sdl/SdlWindowManager.h"
#include "render/sdl/SdlRenderer.h"
#include "render/sdl/SdlWindowRenderer.h"
#include "scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace ov {

SdlDesktopWindow::~SdlDesktopWindow() {
    close();
    stopVideo();
}

// The video system

bool SdlDesktopWindow::startVideo() {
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

void SdlDesktopWindow::stopVideo() {
    if (videoStarted_) SDL_Quit();  // the window run owns SDL; this also ends its helpers (D-Bus and the like)
    videoStarted_ = false;
}

void SdlDesktopWindow::applySurfaceAttributes(const DrawingSurfaceAttributes& a) {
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

std::unique_ptr<AudioBackend> SdlDesktopWindow::openAudio() { return SdlAudio::open(); }

void SdlDesktopWindow::endThread() { SDL_TLSCleanup(); }

// The window

std::unique_ptr<Renderer> SdlDesktopWindow::open(const std::string& title, int width, int height,
                                                 const WindowPlacement* saved) {
    int w = width, h = height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    SDL_Rect cover{};  // the display a remembered fullscreen covers where no window manager runs
    if (saved) {
        // The player's window: as it was left, else sized to the display.
        SDL_DisplayMode desktop{};
        SDL_Rect usable{};
        if (saved->width > 0 && saved->height > 0) {
            w = saved->width;
            h = saved->height;
        } else if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            const int usableH = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
            const Size first = firstWindowSize(w, h, desktop.h, usableH);
            w = static_cast<int>(first.width);
            h = static_cast<int>(first.height);
        }
        if (saved->hasPosition) {
            // Only where a display still is: a monitor unplugged since must not leave the window out of sight.
            const SDL_Point corner{saved->x, saved->y};
            for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
                SDL_Rect bounds{};
                if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
                    x = saved->x;
                    y = saved->y;
                    break;
                }
            }
        }
        placement_ = *saved;
        if (saved->fullscreen && windowManagerRuns()) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else if (saved->fullscreen) {
            // Remembered fullscreen with no window manager: the window covers its display itself (as
            // setFullscreen does); the remembered window is kept for leaving it.
            coveringDisplay_ = SDL_GetDisplayBounds(0, &cover) == 0 && cover.w > 0 && cover.h > 0;
        }
    }
    w = std::max(w, kMinimumWidth);
    h = std::max(h, kMinimumHeight);
    placement_.width = w;
    placement_.height = h;
    window_ = coveringDisplay_ ? SDL_CreateWindow(title.c_str(), cover.x, cover.y, cover.w, cover.h, flags)
                               : SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!window_) {
        logLine("Desktop: cannot open the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    // A window manager puts its frame where a new window asks to be, and the window itself lower and to the
    // right by the frame's edges, while the remembered place is the window's own (SDL_GetWindowPosition's).
    // Once the manager has placed it, a move puts the window itself back there: no creep from run to run.
    if (x != SDL_WINDOWPOS_CENTERED && !(flags & SDL_WINDOW_FULLSCREEN_DESKTOP) && !coveringDisplay_) placeAt(x, y);
    sdlRenderer_ = createWindowRenderer(window_);
    if (!sdlRenderer_) {
        logLine("Desktop: cannot create a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return nullptr;
    }
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode{};
    displayHz_ = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    placement_.fullscreen = coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    int ow = w, oh = h;
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    framePixels_ = Size(static_cast<float>(ow), static_cast<float>(oh));
    Director::instance().setFrameSize(framePixels_);
    auto drawing = std::make_unique<SdlRenderer>(sdlRenderer_, framePixels_);
    drawing_ = drawing.get();
    return drawing;
}

void SdlDesktopWindow::close() {
    drawing_ = nullptr;
    placing_ = false;
    coveringDisplay_ = false;
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    sdlPad_.stop();
}

Vec2 SdlDesktopWindow::pixelToDesign(Vec2 pixel) const {
    if (!drawing_) return Director::instance().frameToDesign(pixel);
    return drawing_->pixelToDesign(pixel);
}

// Events

void SdlDesktopWindow::pollEvents(Application& app) {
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
                if (e.window.event == SDL_WINDOWEVENT_MOVED) finishPlacing();
                trackPlacement();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                d.requestRedraw();  // a still frame is not drawn again by itself
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                keepMinimumSize();
                trackPlacement();  // a size set by the program comes only as this event (not fullscreen or maximised)
                followOutputSize();
            }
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

void SdlDesktopWindow::waitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

// Placement and fullscreen

void SdlDesktopWindow::placeAt(int x, int y) {
    placing_ = true;
    placeX_ = x;
    placeY_ = y;
    placeUntilMs_ = SDL_GetTicks64() + 1000;
}

void SdlDesktopWindow::finishPlacing() {
    if (!placing_ || !window_ || placement_.fullscreen) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    placing_ = false;  // one move at most: a manager that will not have it there has the last word
    if (SDL_GetTicks64() < placeUntilMs_ && (x != placeX_ || y != placeY_) &&
        !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowPosition(window_, placeX_, placeY_);
}

void SdlDesktopWindow::keepMinimumSize() {
    // The window manager keeps a player's drag above the minimum; a program's resize, or one with no manager
    // there, is not held by anyone: the window grows back.
    if (!window_ || placement_.fullscreen) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w < kMinimumWidth || h < kMinimumHeight)
        SDL_SetWindowSize(window_, std::max(w, kMinimumWidth), std::max(h, kMinimumHeight));
}

void SdlDesktopWindow::trackPlacement() {
    // Only the windowed size and place are remembered: leaving fullscreen goes back to them. A window still
    // being put back in its place is not where the player left it yet.
    if (placing_ && SDL_GetTicks64() >= placeUntilMs_) placing_ = false;
    if (!window_ || placement_.fullscreen || placing_ || SDL_GetTicks64() < settleUntilMs_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    placement_.hasPosition = true;
}

bool SdlDesktopWindow::coverDisplay(bool on) {
    if (!on) {
        coveringDisplay_ = false;
        return true;
    }
    // With no window manager nobody makes a window fullscreen: the window itself is moved over the whole
    // display (the window system does as it is asked), so that what is drawn fills what is shown.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        logLine("Desktop: cannot enter fullscreen: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    coveringDisplay_ = true;
    return true;
}

void SdlDesktopWindow::setFullscreen(bool on) {
    if (!window_ || on == placement_.fullscreen) return;
    if (on) trackPlacement();
    if (coveringDisplay_ || (on && !windowManagerRuns())) {
        if (!coverDisplay(on)) return;
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine("Desktop: cannot %s fullscreen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    placement_.fullscreen = on;
    // The window system reports the sizes it passes through for a moment after the switch; those are not the
    // player's choice. Leaving, the window gets its remembered size and place back.
    settleUntilMs_ = SDL_GetTicks64() + 500;
    if (!on) {
        SDL_SetWindowSize(window_, placement_.width, placement_.height);
        if (placement_.hasPosition) {
            SDL_SetWindowPosition(window_, placement_.x, placement_.y);
            // A window that started fullscreen had no frame yet: the manager may put the frame there instead.
            placeAt(placement_.x, placement_.y);
        }
    }
    followOutputSize();
}

void SdlDesktopWindow::followOutputSize() {
    // The game keeps its layout; the renderer letterboxes it into the new size.
    int ow = 0, oh = 0;
    if (sdlRenderer_ && drawing_ && SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) == 0 && ow > 0 && oh > 0) {
        framePixels_ = Size(static_cast<float>(ow), static_cast<float>(oh));
        drawing_->setOutputSize(framePixels_);
        Director::instance().requestRedraw();  // a still frame must be drawn again at the new size
    }
}

}  // namespace ov
