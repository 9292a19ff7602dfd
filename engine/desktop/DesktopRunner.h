// SPDX-License-Identifier: MIT
#pragma once
// The desktop runner: the window (or headless surface), audio, input and the paced frame loop around an Application.

#include "audio/Audio.h"
#include "desktop/DesktopSettings.h"
#include "input/GamepadKeys.h"
#include "platform/Application.h"
#include "platform/DesktopWindow.h"
#include "platform/FramePacer.h"
#include "platform/ScriptRunner.h"

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ov {

class Renderer;

/// How one run goes.
struct RunOptions {
    bool headless = false;         // no window, no video subsystem, silent audio, frames as fast as possible
    long frames = -1;              // run this many frames, then exit (negative: until the game ends)
    std::string screenshot;        // PNG written at exit when not empty
    std::string scriptPath;        // QA script run before the frames when not empty
    bool reportStartup = false;    // print the launch-to-first-present time
    int64_t launchRealtimeNs = 0;  // when the process was launched (CLOCK_REALTIME); 0: unknown
    // The player's window: its first size comes from the display (about 85 % of its height), and its size,
    // place and fullscreen are read from and saved to this settings file. Empty: the size the game asks for,
    // nothing remembered (tests, QA runs).
    std::string settingsPath;
    // Called once the settings file is read, before the game launches: the game takes its own wishes from it
    // (reduce motion) and may keep the settings to change and save them while it runs.
    std::function<void(DesktopSettings&)> settingsLoaded;
    bool browserLoop = false;  // the browser calls frame() and paces it: no audio thread, no blocking waits
};

class DesktopRunner : public ViewHost {
public:
    explicit DesktopRunner(RunOptions options);
    ~DesktopRunner() override;
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    /// Runs `app` to the end; returns the process exit code (0 success, 1 failure).
    int run(Application& app);
    /// Starts a run: audio, the game's launch, its view, the script; false (exit code 1) when the run cannot go on.
    bool begin(Application& app);
    /// One display frame: input, the script's next lines and the game steps due; false once the run is over.
    bool frame(Application& app);
    /// Ends a run: the screenshot at exit, then the view and audio; returns the exit code.
    int end(Application& app);

    /// The signal (SIGINT, SIGTERM or SIGHUP) that ended the last run, 0 when none did.
    int stopSignal() const { return stopSignal_; }

    /// The script commands; later work registers more here before run().
    ScriptRunner& script() { return script_; }

    /// True once the window or the offscreen surface exists.
    bool hasView() const override { return renderer_ != nullptr; }
    /// The window (headless: the offscreen surface) at width × height × zoom; the director's frame size follows.
    bool createWindowView(const std::string& title, int width, int height, float zoom) override;

    /// Saves what the running scene shows now as a PNG at the frame size; false on failure.
    bool saveScreenshot(const std::string& path);
    /// Drawing-surface pixel (y down) to design units through the installed renderer.
    Vec2 pixelToDesign(Vec2 pixel) const;
    /// A headless run's new drawing surface of `width` x `height` pixels; the error text, empty on success.
    std::string resizeHeadlessFrame(int width, int height);
    /// Milliseconds from launch to the first presented frame (negative before it).
    double startupMs() const { return startupMs_; }

    /// Switches the window between fullscreen (on the whole display, letterboxed) and its remembered size.
    void setFullscreen(bool on) { window_->setFullscreen(on); }
    /// True while the window is fullscreen.
    bool isFullscreen() const { return window_->placement().fullscreen; }
    /// The drawing surface's size in pixels now (the game is letterboxed into it).
    Size outputPixels() const { return framePixels(); }
    /// The window's size (points), place and fullscreen as they will be remembered.
    const WindowPlacement& placement() const { return window_->placement(); }
    /// The desktop settings (window and reduce-motion), read at the start of a window run with a settings file.
    DesktopSettings& settings() { return settings_; }
    /// The gamepad's keys: the window's game controllers (window runs) and the script's pad and stick lines feed it.
    GamepadKeys& gamepad() { return pad_; }

    /// The first window's size for a game asking for `width` × `height` on a display `displayHeight` points
    /// high: about 85 % of the display's height, keeping the game's proportions (the request when unknown).
    static Size firstWindowSize(int width, int height, int displayHeight, int usableHeight) {
        return DesktopWindow::firstWindowSize(width, height, displayHeight, usableHeight);
    }

private:
    Size framePixels() const { return options_.headless ? framePixels_ : window_->outputPixels(); }
    void shutdown();
    void phase(const char* name);
    void installOpenedAudio();
    void catchStopSignals();
    void releaseStopSignals();
    bool stopSignalled();

    RunOptions options_;
    ScriptRunner script_;
    std::unique_ptr<Renderer> renderer_;
    std::thread audioOpening_;
    std::unique_ptr<AudioBackend> openedAudio_;  // set by audioOpening_, read after it is joined
    Size framePixels_;  // the offscreen surface's size (headless runs; the window keeps its own)
    double startupMs_ = -1;
    int exitCode_ = 0;
    long frameCount_ = 0;  // game steps run (what --frames counts)
    bool scripted_ = false;
    bool stopped_ = false;  // the script failed or ended, or a signal asked to end
    int stopSignal_ = 0;    // the signal that ended the run
    bool signalsCaught_ = false;
    struct sigaction previousActions_[3]{};  // what SIGINT, SIGTERM and SIGHUP did before the run
    FramePacer pacer_;
    std::chrono::steady_clock::time_point phaseStart_{};
    DesktopSettings settings_;
    void saveSettledPlacement(double now);
    WindowPlacement savedPlacement_;  // the window as the settings file has it
    WindowPlacement seenPlacement_;   // the window as the last frame saw it
    double placementSeenAt_ = 0;      // when seenPlacement_ last changed (seconds, steady clock)
    GamepadKeys pad_;
    std::unique_ptr<DesktopWindow> window_;  // the window, its events and the video system (made with the runner)
};

/// Now on CLOCK_REALTIME in nanoseconds (what `date +%s%N` prints).
int64_t realtimeNs();

}  // namespace ov
