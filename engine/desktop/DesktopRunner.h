// SPDX-License-Identifier: MIT
#pragma once
// The desktop runner: the window (or headless surface), audio, input and the paced frame loop around an Application.

#include "audio/Audio.h"
#include "platform/Application.h"
#include "platform/ScriptRunner.h"
#include "input/sdl/SdlInput.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

struct SDL_Window;
struct SDL_Renderer;

namespace ov {

class Renderer;

/// How one run goes.
struct RunOptions {
    bool headless = false;       // no window, no video subsystem, silent audio, frames as fast as possible
    long frames = -1;            // run this many frames, then exit (negative: until the game ends)
    std::string screenshot;      // PNG written at exit when not empty
    std::string scriptPath;      // QA script run before the frames when not empty
    bool reportStartup = false;  // print the launch-to-first-present time
    int64_t launchRealtimeNs = 0;  // when the process was launched (CLOCK_REALTIME); 0: unknown
    bool browserLoop = false;    // the browser calls frame() and paces it: no audio thread, no blocking waits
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
    /// One frame: the script's next lines, input, the director's frame; false once the run is over.
    bool frame(Application& app);
    /// Ends a run: the screenshot at exit, then the view and audio; returns the exit code.
    int end(Application& app);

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
    /// Milliseconds from launch to the first presented frame (negative before it).
    double startupMs() const { return startupMs_; }

private:
    bool startVideo();
    void applySurfaceAttributes(const DrawingSurfaceAttributes& a);
    void pollEvents(Application& app);
    void pace();
    void shutdown();
    void installOpenedAudio();
    void phase(const char* name);

    RunOptions options_;
    ScriptRunner script_;
    TouchTranslator touches_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::thread audioOpening_;
    std::unique_ptr<AudioBackend> openedAudio_;  // set by audioOpening_, read after it is joined
    Size framePixels_;
    bool videoStarted_ = false;
    bool vsync_ = false;
    int displayHz_ = 0;  // the window's display refresh rate; 0 when unknown
    bool background_ = false;
    double startupMs_ = -1;
    int exitCode_ = 0;
    long frameCount_ = 0;
    bool scripted_ = false;
    std::chrono::steady_clock::time_point phaseStart_{};
    std::chrono::steady_clock::time_point nextFrame_{};
    std::chrono::steady_clock::time_point lastFrame_{};
    double behind_ = 0;  // real time not yet turned into whole frames of game time, in seconds (may be negative)
};

/// The whole frames of game time a window frame runs: `elapsed` real seconds plus the `behind` left over by
/// earlier frames, rounded to frames of `interval` seconds, 1 to 15; `behind` keeps the new remainder.
int wholeFrames(double& behind, double elapsed, double interval);

/// Now on CLOCK_REALTIME in nanoseconds (what `date +%s%N` prints).
int64_t realtimeNs();

}  // namespace ov
