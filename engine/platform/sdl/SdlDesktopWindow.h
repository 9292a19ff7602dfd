// SPDX-License-Identifier: MIT
#pragma once
// The SDL desktop window: SDL's video system, the window and its placement, its renderer, its events and
// game controllers, and the SDL sound device's opening.

#include "input/GamepadKeys.h"
#include "input/sdl/SdlGamepad.h"
#include "input/sdl/SdlInput.h"
#include "platform/DesktopWindow.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;

namespace ov {

class SdlRenderer;

class SdlDesktopWindow : public DesktopWindow {
public:
    /// SDL's game controllers feed `pad`, which must outlive this.
    explicit SdlDesktopWindow(GamepadKeys& pad) : sdlPad_(pad) {}
    ~SdlDesktopWindow() override;
    SdlDesktopWindow(const SdlDesktopWindow&) = delete;
    SdlDesktopWindow& operator=(const SdlDesktopWindow&) = delete;

    /// The smallest window (points) the player can make: three quarters of the game's 360 × 600, where a design
    /// unit is 0.375 pixels, the 28-unit texts 10.5 pixels tall and the smallest scaled numbers about 8.
    static constexpr int kMinimumWidth = 270;
    static constexpr int kMinimumHeight = 450;

    /// Sets the input hints, starts the event queue, the video system and the game controllers (once).
    bool startVideo() override;
    /// Quits SDL when startVideo() started it (this also ends its helpers, D-Bus and the like).
    void stopVideo() override;
    /// Sets SDL's GL attributes for the next window.
    void applySurfaceAttributes(const DrawingSurfaceAttributes& a) override;
    /// Creates the SDL window (kept on a display that is still there) and its SDL renderer.
    std::unique_ptr<Renderer> open(const std::string& title, int width, int height,
                                   const WindowPlacement* saved) override;
    /// Destroys the SDL renderer and window and closes the game controllers.
    void close() override;
    /// True while the SDL window exists.
    bool isOpen() const override { return window_ != nullptr; }

    /// Reads SDL's event queue: pads, quit, background and foreground, window changes, keys, wheel and touches.
    void pollEvents(Application& app) override;
    /// SDL_WaitEventTimeout for `ms` milliseconds.
    void waitForEvent(int ms) override;

    /// Switches SDL's desktop fullscreen on or off and follows the new output size.
    void setFullscreen(bool on) override;
    /// Reads the SDL window's size and position when it is a plain window and not just switched.
    void trackPlacement() override;
    /// The window's size (points), place and fullscreen as they will be remembered.
    const WindowPlacement& placement() const override { return placement_; }
    /// The SDL renderer's output size in pixels, as last read.
    Size outputPixels() const override { return framePixels_; }
    /// Drawing-surface pixel (y down) to design units through the window's renderer.
    Vec2 pixelToDesign(Vec2 pixel) const override;
    /// True when the SDL renderer presents with vsync.
    bool vsync() const override { return vsync_; }
    /// The window's display mode refresh rate; 0 when unknown.
    int displayHz() const override { return displayHz_; }

    /// SdlAudio::open.
    std::unique_ptr<AudioBackend> openAudio() override;
    /// SDL keeps an error buffer per thread; a thread that is not SDL's own frees it with SDL_TLSCleanup.
    void endThread() override;

private:
    void followOutputSize();
    // Moves a new window back to its remembered place once the window manager has placed it (see open()).
    void finishPlacing();
    // Asks finishPlacing() to put the window's inside at x, y once the window manager has framed it.
    void placeAt(int x, int y);
    // Grows a window made smaller than the minimum back to it.
    void keepMinimumSize();
    // Fullscreen where no window manager runs: the window moved over its display (on), or back (off).
    bool coverDisplay(bool on);

    TouchTranslator touches_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SdlRenderer* drawing_ = nullptr;  // the renderer open() made over sdlRenderer_ (its caller owns it)
    Size framePixels_;
    bool videoStarted_ = false;
    bool vsync_ = false;
    int displayHz_ = 0;  // the window's display refresh rate; 0 when unknown
    bool background_ = false;
    SdlGamepad sdlPad_;
    WindowPlacement placement_;   // the windowed size and place (kept while fullscreen) and the fullscreen flag
    uint64_t settleUntilMs_ = 0;  // window events before this (SDL ticks) follow a fullscreen switch
    bool windowReturn_ = false;   // the Return of an Alt+Return is down
    bool placing_ = false;        // a new window is not yet back in its remembered place (placeX_, placeY_)
    int placeX_ = 0, placeY_ = 0;
    uint64_t placeUntilMs_ = 0;     // after this (SDL ticks) a window manager's placement is left as it is
    bool coveringDisplay_ = false;  // fullscreen is the window moved over its display (no window manager)
};

}  // namespace ov
