// SPDX-License-Identifier: MIT
#pragma once
// The game's application object: the start-up sequence, background and foreground, and closing the window.

#include "platform/Application.h"

#include <string>

class GameApp : public ov::Application {
public:
    GameApp();
    ~GameApp() override;
    /// Configures the engine and runs the loading screen as the first scene; always true.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, holds the sound and saves what changed.
    void applicationDidEnterBackground() override;
    /// Lets the sound go on and restarts the frame loop.
    void applicationWillEnterForeground() override;
    /// Asks for 8-bit colour and alpha, a 24-bit depth and an 8-bit stencil buffer.
    void initDrawingSurfaceAttributes() override;
    /// The window's close button: the same exit screen as the host's cppExit, then exitApp 0.8 s later.
    void requestExit() override;
    /// The game's QA commands (dump, aim, level, popup): gameCommands.
    void registerScriptCommands(ov::ScriptRunner& script) override;
    /// Adds every QA command of the game to `script` (also for the --help text, with no game running).
    static void gameCommands(ov::ScriptRunner& script);
    /// Builds the running title, map or level editor again at the current visible size, in the same state (the
    /// map scrolled as it was, the editor's field as drawn), or lays the loading screen out again in place; the
    /// play screen keeps its attempt's layout. True when a screen was laid out again.
    static bool relayoutRunningScreen();
    /// The end of a frame: a relayout that is due runs once the visible size has stayed the same for a frame.
    static void relayoutWhenSettled();

private:
    bool exiting_ = false;  // a second close must not stack a second exit screen
};
