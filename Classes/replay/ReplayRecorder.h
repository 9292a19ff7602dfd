// SPDX-License-Identifier: MIT
#pragma once
// Records every level attempt as a replay (kept in the writable directory's replays/), and plays one back.

#include "replay/Replay.h"

#include <functional>
#include <string>
#include <vector>

class PlayLayer;
struct HostAnswer;

/// Static recording and playback operations; everything runs on the engine's main thread.
class ReplayRecorder {
public:
    ReplayRecorder() = delete;
    /// Replays kept on disk; the oldest go when a newer one is written.
    static constexpr int KEPT = 20;

    /// Turns writing replay files on or off (the game turns it on at start; tests and playback keep it off).
    /// Attempts are followed either way, so that the last one can be looked at.
    static void setWriting(bool on);
    /// The directory replay files go to: the writable directory's "replays/".
    static std::string directory();
    /// The replay files in directory(), oldest first.
    static std::vector<std::string> keptFiles();

    // Calls from the play screen

    /// A play layer starts an attempt: keeps the random state, the level and the progress it starts from.
    /// Called before the layer draws any random number.
    static void attemptBegins(PlayLayer* layer);
    /// The level's result is decided (won or lost).
    static void resultDecided(PlayLayer* layer, bool won);
    /// A play layer goes away; an attempt without a result ends as "left".
    static void layerGone(PlayLayer* layer);
    /// The hint was shown on the attempt's screen: an "n" line.
    static void hintShown(PlayLayer* layer);
    /// One of the host's entry points runs on the main thread.
    static void hostEntryRan(const std::string& name);
    /// A host method is about to be called: during playback the recorded answer is put in `answer` (true
    /// returned, the host is not asked); otherwise false.
    static bool answerFromReplay(const std::string& method, HostAnswer& answer);
    /// A host method answered (recorded while an attempt runs).
    static void hostAnswered(const std::string& method, const HostAnswer& answer);

    /// Called when an attempt ends, at the moment its outcome is taken, recorded or played back (one listener).
    static void setEndListener(std::function<void(const Replay&)> listener);
    /// The last attempt followed, finished or not (tests look at it).
    static const Replay& lastAttempt();
    /// True while an attempt is being followed and has not ended.
    static bool isRecording();
    /// The outcome of `layer` as it stands now (frame counted from the attempt's first frame).
    static ReplayOutcome outcomeNow(PlayLayer* layer, const std::string& result);

    // Playback

    /// What a playback ended with.
    struct Verdict {
        bool finished = false;  // false while it runs
        bool same = false;      // it ended exactly as recorded
        std::string message;    // one line for the player
        ReplayOutcome played;
    };
    /// Plays `replay` from the next frame on: sets the progress it started from (in memory; the caller points
    /// the writable directory at a scratch folder), checks the level file, restores the random state and
    /// starts the level, then feeds the recorded input frame by frame. `done` runs once with the verdict.
    static void play(const Replay& replay, std::function<void(const Verdict&)> done);
    /// True from play() until the playback ends.
    static bool isPlaying();
    /// Reads the replay file `path` (the desktop's --replay FILE); false with `error` ("FILE: what is wrong") when it
    /// cannot be read or is not a whole replay.
    static bool readFile(const std::string& path, Replay& replay, std::string& error);
    /// The verdict of the last playback.
    static const Verdict& verdict();
    /// Stops following attempts and playing, drops the director's hooks (tests); keeps the writing switch and the listener.
    static void reset();

    /// The 48-bit state of the game's random generator, left unchanged.
    static uint64_t randomState();
    /// Sets the game's random generator to a 48-bit state.
    static void setRandomState(uint64_t state);
    /// CRC-32 of the current level's file as the game would read it; false when there is no such file.
    /// The bytes of the current level's file as the play screen finds it; false when there is none.
    static bool currentLevelFile(std::string& bytes);
    static bool currentLevelHash(uint32_t& hash);
};
