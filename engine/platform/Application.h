// SPDX-License-Identifier: MIT
#pragma once
// The application base class the game derives from: launch and background handlers, surface attributes, exit, view creation.

#include "platform/HostCalls.h"

#include <string>

namespace ov {

class ScriptRunner;

/// Bits the game asks for in its drawing surface. The window backend applies what it can.
struct DrawingSurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamplingCount = 0;
    constexpr bool operator==(const DrawingSurfaceAttributes&) const = default;
};

/// What the platform runner offers the application for its view (window or offscreen surface).
class ViewHost {
public:
    virtual ~ViewHost() = default;
    /// True once a view exists.
    virtual bool hasView() const = 0;
    /// Creates the view: a window (or, headless, an offscreen surface) of `width` × `height` × `zoom` pixels.
    virtual bool createWindowView(const std::string& title, int width, int height, float zoom) = 0;
};

class Application {
public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The virtuals in the order the game overrides them.

    virtual ~Application();
    /// Runs the game's start-up once the platform is ready; false aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application went to the background (window minimised). Default: stop the frame loop.
    virtual void applicationDidEnterBackground();
    /// The application is coming back (window restored). Default: restart the frame loop.
    virtual void applicationWillEnterForeground();
    /// Asked before the view exists; the game fills its surface wishes with setDrawingSurfaceAttributes.
    virtual void initDrawingSurfaceAttributes() {}
    /// The window's close button (or the system) asks the program to end. Default: end the director.
    virtual void requestExit();
    /// Adds the game's own QA script commands, after the standard ones, before a script is loaded. Default: none.
    virtual void registerScriptCommands(ScriptRunner& script) { (void)script; }

    /// Records the drawing-surface wishes (call from initDrawingSurfaceAttributes).
    void setDrawingSurfaceAttributes(const DrawingSurfaceAttributes& attributes) { surface_ = attributes; }
    const DrawingSurfaceAttributes& getDrawingSurfaceAttributes() const { return surface_; }

    /// True when the platform already has a view (always true on a device whose host made it).
    bool hasView() const;
    /// Creates the desktop window (or the headless surface); false when there is no platform or it fails.
    bool createWindowView(const std::string& title, int width, int height, float zoom);

    /// Named calls the host (or the QA script's `host NAME`) makes into the game.
    HostCalls& hostCalls() { return hostCalls_; }

    /// Set by the platform runner for the duration of a run.
    void setViewHost(ViewHost* host) { viewHost_ = host; }

private:
    DrawingSurfaceAttributes surface_;
    HostCalls hostCalls_;
    ViewHost* viewHost_ = nullptr;
};

}  // namespace ov
