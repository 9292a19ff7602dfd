// SPDX-License-Identifier: MIT
#pragma once
// The desktop's window and event source: the video system, the window and its placement, the renderer it draws
// with, its events turned into the engine's touches, keys, wheel and gamepad calls, and the sound device's opening.

#include "audio/Audio.h"
#include "core/Types.h"

#include <memory>
#include <string>

namespace ov {

class Application;
class Renderer;
struct DrawingSurfaceAttributes;

/// Where the window was and how big, in screen points.
struct WindowPlacement {
    int width = 0;  // 0: no remembered size (the first window gets a size from the display)
    int height = 0;
    bool hasPosition = false;
    int x = 0, y = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

class DesktopWindow {
public:
    virtual ~DesktopWindow() = default;

    /// Starts the video system and the event queue (once); false (and one log line) when it cannot start.
    virtual bool startVideo() = 0;
    /// Stops the video system started by startVideo() (after the window and the sound device are closed).
    virtual void stopVideo() = 0;
    /// Asks the next window's drawing surface for these sizes (only GL-backed renderers read them).
    virtual void applySurfaceAttributes(const DrawingSurfaceAttributes& a) = 0;
    /// Opens the window of `width` × `height` points (a saved placement, when given, wins) and its renderer;
    /// null (and one log line) on failure. The window keeps a pointer to the renderer, which must outlive close().
    virtual std::unique_ptr<Renderer> open(const std::string& title, int width, int height,
                                           const WindowPlacement* saved) = 0;
    /// Closes the renderer's backing, the window and the gamepads.
    virtual void close() = 0;
    /// True while the window is open.
    virtual bool isOpen() const = 0;

    /// Reads every waiting event and passes it to `app` and the director.
    virtual void pollEvents(Application& app) = 0;
    /// Waits up to `ms` milliseconds for an event (without reading it).
    virtual void waitForEvent(int ms) = 0;

    /// Switches the window between fullscreen (on the whole display, letterboxed) and its remembered size.
    virtual void setFullscreen(bool on) = 0;
    /// Takes the window's windowed size and place now into placement() (not while fullscreen or maximised).
    virtual void trackPlacement() = 0;
    /// The window's size (points), place and fullscreen as they will be remembered.
    virtual const WindowPlacement& placement() const = 0;
    /// The drawing surface's size in pixels now (the game is letterboxed into it).
    virtual Size outputPixels() const = 0;
    /// Drawing-surface pixel (y down) to design units through the window's renderer.
    virtual Vec2 pixelToDesign(Vec2 pixel) const = 0;
    /// True when presenting waits for the display's refresh.
    virtual bool vsync() const = 0;
    /// The window's display refresh rate; 0 when unknown.
    virtual int displayHz() const = 0;

    /// Opens the sound device (on any thread); null when there is none (the backend logged why).
    virtual std::unique_ptr<AudioBackend> openAudio() = 0;
    /// Frees what the video system keeps for the calling thread, before a helper thread ends.
    virtual void endThread() = 0;

    /// The first window's size for a game asking for `width` × `height` on a display `displayHeight` points
    /// high: about 85 % of the display's height, keeping the game's proportions (the request when unknown).
    static Size firstWindowSize(int width, int height, int displayHeight, int usableHeight);
};

}  // namespace ov
