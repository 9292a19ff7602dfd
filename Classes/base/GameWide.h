// SPDX-License-Identifier: MIT
#pragma once
// Every process-wide value of the game in one place, and the one reset that puts them back as a new process has them.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class DataManager;
class DesktopHost;
class HostBridge;
class MyCoins;
class Number;
struct DailyRecordState;
struct ReplayRecorderState;

/// The game's process-wide values; each module reads its own through gameWide(). A value added here is put back by
/// resetGameWide() with no further step, so nothing the game keeps for the process can leak from one test into the next.
struct GameWide {
    // Pop-ups: how many are open (the play screen takes no touch while any is), the controls line of the desktop help.
    int openPopUps = 0;
    // Play screens made so far: only the newest one opens its tips and its pre-level offer (the one it replaces
    // still runs until the switch, and must not open a pop-up that is then counted with no one to close it).
    int playScreensMade = 0;
    std::string desktopControls;
    // Keys: a key or pad button has been used (the focused button is drawn from then on); the back key on the
    // title asks before it quits (the desktop program) instead of taking the host's exit path.
    bool keysInUse = false;
    bool askBeforeQuit = false;
    // Dialogs on screen that take the keys (each listener of DialogKeys while it lives).
    int keyDialogs = 0;

    // Coins: the coin widget on screen, coins still to be added when it appears.
    MyCoins* coinWidget = nullptr;
    int delayedCoins = 0;

    // The host: the loading screen's time, the gap between ads, whether the loading is over, the toast slots on
    // screen, the bridge installed (none: the absent host), the QA dump path of the desktop host.
    int loadingMsTime = 2000;
    int adGapSec = 1;
    int loadingOver = 0;
    std::deque<int> toastSlots;
    HostBridge* host = nullptr;
    std::string qaDumpPath;

    // The router: the banner band's height; frames until the running screen is laid out again at a new visible
    // size (0: none due).
    float adHeight = 0;
    int relayoutDueIn = 0;

    // Tips: the ids of the tips the player has seen (read from their file on first use; held when the file was
    // there but unreadable, so it is not written over in this run); only the five level tips open (a replay
    // recorded before the tips of kinds and props, the level bot, tests of other things).
    std::set<std::string> seenTips;
    bool seenTipsRead = false;
    bool seenTipsHeld = false;
    bool levelTipsOnly = false;

    // The shop: decline at once (the desktop's choice, and the QA's).
    bool shopDeclinesAtOnce = false;
    // The pre-level offer opens before every attempt, even one that could take nothing from it: a replay recorded
    // before the offer was left out for such attempts plays back with it.
    bool offerBeforeEveryAttempt = false;

    // Sound: preloaded, the cues played while a recorder listens, the frame each effect file last started in.
    bool soundsPreloaded = false;
    std::vector<std::string> playedCues;
    std::unordered_map<std::string, uint64_t> effectStarts;

    // Art: the missing sprite frames and particle files already reported once.
    std::set<std::string> missingFrames;
    std::set<std::string> missingBursts;

    // Reduce motion: the switch and whoever listens to it.
    bool reduceMotion = false;
    int reduceMotionNextId = 1;
    std::map<int, std::function<void(bool)>> reduceMotionListeners;

    // The daily puzzle the play screen plays: its date as YYYY-MM-DD (empty: the packaged levels), its level file's
    // text and the seed of the game's draws at the start of each of its attempts.
    std::string dailyDate;
    std::string dailyLevelText;
    long dailyDrawSeed = 0;

    // Lost attempts in a row by level (its shown number, or "daily YYYY-MM-DD"): from three on the play screen
    // offers a hint. Kept for the run only.
    std::map<std::string, int> lostInARow;

    // The clock: the offset added to the system clock, a frozen time.
    int64_t clockOffset = 0;
    std::optional<int64_t> clockFrozen;

    // The level editor's reporter of "print" lines.
    std::function<void(const std::string& line, bool failed)> editorReporter;

    // Objects that live for the process once made: the progress store, the digit fonts, the replay recorder, the
    // desktop program's host, the daily puzzles played.
    std::shared_ptr<DataManager> data;
    std::shared_ptr<Number> digits;
    std::shared_ptr<ReplayRecorderState> replay;
    std::shared_ptr<DesktopHost> desktopHost;
    std::shared_ptr<DailyRecordState> daily;
};

/// The one set of the game's process-wide values (made on first use, never destroyed).
GameWide& gameWide();
/// Puts every process-wide value of the game back as a new process has it; the objects it held are destroyed.
void resetGameWide();
