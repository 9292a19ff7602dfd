// SPDX-License-Identifier: MIT
#pragma once
// The one door between game and host: host methods by name and signature, and the host's entry points (shell's).

#include <string>
#include <variant>
#include <vector>

/// One argument of a host call: a Java int or a Java string.
using HostArg = std::variant<int, std::string>;

/// What a host call gave back.
struct HostAnswer {
    /// False when the host has no static method of that name and signature (or it failed).
    bool found = false;
    /// The int result of a "...)I" method; 0 for "...)V".
    int value = 0;
};

/// The host side of the bridge. Called only from the engine's main thread.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// Calls the host's static method `method` with the JNI `signature` (its result type is the last letter).
    virtual HostAnswer callStatic(const std::string& method, const std::string& signature,
                                  const std::vector<HostArg>& args) = 0;
    /// True when the host shows an advertising banner along the bottom of the screen, so that every screen keeps
    /// a band free for it (a phone's host activity); a host without banners answers false and gets the whole screen.
    virtual bool showsBanner() const { return true; }

    /// Makes `host` the one the game talks to (not owned; nullptr: every method is missing).
    static void install(HostBridge* host);
    /// The installed host; a host without any method when none is installed.
    static HostBridge& current();
};

/// The exit screen of "cppExit" (main thread); with no scene running the host is asked to close at once.
void showExitScreen();
/// The host's "cppExit": queues the exit screen for the main thread. Safe from any thread.
void hostCppExit();
/// The host's "skipLoading": queues the early end of the loading screen. Safe from any thread.
void hostSkipLoading();
/// The host's "callcppSeeOverRewardsVideo": queues the video reward. Safe from any thread.
void hostSeeOverRewardsVideo();
/// The host's "applicationPaused": the app goes to the background (true: the sound is held and what changed is
/// saved) or comes back (false: the sound goes on); the host's view stops and starts the frames. Safe from any
/// thread: queued for the main thread; a pause waits up to `waitMs` for it (the host may be ended after it).
void hostApplicationPaused(bool paused, int waitMs = 500);
/// Runs the main-thread part of an entry point now (a replay repeats it); false for an unknown name.
bool runHostEntryOnMainThread(const std::string& name);
/// Calls one of the three entry points without arguments by its host name; false for an unknown name.
bool hostCallEntry(const std::string& name);
