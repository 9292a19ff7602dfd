// SPDX-License-Identifier: MIT
#include "replay/ReplayRecorder.h"
#include "base/GameWide.h"

#include "base/GameVersion.h"
#include "base/HostBridge.h"
#include "levels/DailyPuzzle.h"
#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "persistence/PastedLevel.h"
#include "persistence/SeenTips.h"
#include "persistence/StringUtil.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "scene/Director.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

// What the recorder keeps for the process: the attempt it follows and the replay it plays.
struct ReplayRecorderState {
    bool writing = false;

    // The attempt being followed.
    Replay current;
    PlayLayer* layer = nullptr;
    bool active = false;    // begun and not ended
    bool anchored = false;  // its first frame is known
    uint64_t anchor = 0;    // the director's number of that frame
    uint64_t hookFrame = 0;
    float hookDt = 0;  // the step of the frame now running, as the frame hook saw it

    // The switch of the level tips only as it was before a playback set it from the replay.
    bool levelTipsOnlyBefore = false;
    bool levelTipsOnlySet = false;  // a playback set it and has not put it back

    // The replay being played.
    bool playing = false;
    bool started = false;
    Replay source;
    size_t next = 0;        // next event to feed
    size_t nextAnswer = 0;  // next recorded host answer to give
    uint64_t base = 0;      // the director's number of the played attempt's first frame
    std::function<void(const ReplayRecorder::Verdict&)> done;
    ReplayRecorder::Verdict verdict;

    std::function<void(const Replay&)> endListener;
};

namespace {

using State = ReplayRecorderState;

State& state() {
    std::shared_ptr<State>& shared = gameWide().replay;
    if (!shared) shared = std::make_shared<State>();
    return *shared;
}

float oneFrame() { return static_cast<float>(ov::Director::instance().getAnimationInterval()); }

uint32_t framesSinceAnchor() {
    const State& s = state();
    const uint64_t now = ov::Director::instance().getFrameCount();
    return s.anchored && now > s.anchor ? static_cast<uint32_t>(std::min<uint64_t>(now - s.anchor, Replay::MAX_FRAMES))
                                        : 0;
}

void push(ReplayEvent e) {
    State& s = state();
    if (!s.active || s.current.events.size() >= Replay::MAX_EVENTS) return;
    s.current.events.push_back(std::move(e));
}

// ---- Files -------------------------------------------------------------------------------------------------------

const std::regex& fileNamePattern() {
    static const std::regex pattern(R"(attempt-(\d{6,9})-level-\d{3}\.txt)");
    return pattern;
}

void writeAttempt(const Replay& replay) {
    const std::string dir = ReplayRecorder::directory();
    std::error_code ec;
    fs::create_directories(dir, ec);
    long last = 0;
    std::vector<std::string> kept = ReplayRecorder::keptFiles();
    if (!kept.empty()) {
        std::smatch m;
        const std::string name = fs::path(kept.back()).filename().string();
        if (std::regex_match(name, m, fileNamePattern())) last = std::atol(m[1].str().c_str());
    }
    char name[64];
    std::snprintf(name, sizeof name, "attempt-%06ld-level-%03d.txt", (last + 1) % 1000000000L, replay.level);
    const std::string path = dir + name;
    // Through a temporary file and a rename: a crash while writing never leaves half a replay.
    if (!ov::FileUtils::instance().writeStringAtomically(path, replay.toText())) {
        ov::logLine("Replay: could not write %s", path.c_str());
        return;
    }
    kept = ReplayRecorder::keptFiles();
    for (size_t i = 0; i + ReplayRecorder::KEPT < kept.size(); ++i) ov::FileUtils::instance().removeFile(kept[i]);
}

// ---- The end of an attempt ---------------------------------------------------------------------------------------

void conclude(const ReplayOutcome& played);

void finish(const std::string& result) {
    State& s = state();
    if (!s.active) return;
    s.current.outcome = ReplayRecorder::outcomeNow(s.layer, result);
    s.active = false;
    if (s.endListener) s.endListener(s.current);
    const bool edited = s.layer && s.layer->isEditMode;
    s.layer = nullptr;
    if (s.playing && s.started) {
        conclude(s.current.outcome);
        return;
    }
    // The level editor's play screen is an editing session, not an attempt.
    if (s.writing && !edited) writeAttempt(s.current);
}

// ---- Playback ----------------------------------------------------------------------------------------------------

void describe(std::string& out, const ReplayOutcome& o) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s, score %d, %d shots left, board %08x, after %u frames", o.result.c_str(),
                  o.score, o.shots, o.boardDigest, o.frame);
    out += buf;
}

void conclude(const ReplayOutcome& played) {
    State& s = state();
    if (!s.playing) return;
    s.playing = false;
    if (s.levelTipsOnlySet) gameWide().levelTipsOnly = s.levelTipsOnlyBefore;
    s.levelTipsOnlySet = false;
    ReplayRecorder::Verdict& v = s.verdict;
    v.finished = true;
    v.played = played;
    v.same = played == s.source.outcome;
    v.message = (s.source.daily ? "daily " + s.source.daily->text() : "level " + std::to_string(s.source.level)) + ": ";
    if (v.same) {
        describe(v.message, played);
        v.message += ", as recorded";
    } else {
        v.message += "the replay ended differently: recorded ";
        describe(v.message, s.source.outcome);
        v.message += "; played ";
        describe(v.message, played);
    }
    if (auto done = std::move(s.done)) done(v);
}

void refuse(const std::string& message) {
    State& s = state();
    s.playing = false;
    if (s.levelTipsOnlySet) gameWide().levelTipsOnly = s.levelTipsOnlyBefore;
    s.levelTipsOnlySet = false;
    s.verdict = {};
    s.verdict.finished = true;
    s.verdict.message = message;
    if (auto done = std::move(s.done)) done(s.verdict);
}

bool startPlayback(uint64_t frame) {
    State& s = state();
    const Replay& r = s.source;
    DataManager* data = DataManager::getInstance();
    data->setMyCoins(r.start.coins);
    for (int i = 0; i < DataManager::PROP_COUNT; ++i) data->setPropNumberByType(i, r.start.props[i]);
    data->setBestLevel(r.start.bestLevel);
    // The hint is on offer as it was: a file that notes one was played with it.
    const std::string stuck = r.daily ? "daily " + r.daily->text() : std::to_string(r.level);
    const bool hinted =
        std::any_of(r.events.begin(), r.events.end(), [](const ReplayEvent& e) { return e.kind == ReplayEvent::HINT; });
    gameWide().lostInARow[stuck] = hinted ? PlayLayer::kLossesBeforeHint : 0;
    // A replay plays on the level file it carries, never on a level opened from a code before it.
    PastedLevel::end();
    if (r.daily) {
        // A daily puzzle is made again from its date, on any machine; its hash must be the one recorded.
        levels::beginDailyPlay(levels::dailyPuzzle(*r.daily));
    } else {
        levels::endDailyPlay();
        data->setScoreByLevel(r.level - 1, r.start.levelScore);
        data->setStarByLevel(r.level - 1, r.start.levelStars);
        data->setCurrentLevel(r.level - 1);
    }
    // The tips open as they did: those of a file that lists them, only the level's own for an older one.
    if (!s.levelTipsOnlySet) s.levelTipsOnlyBefore = gameWide().levelTipsOnly;
    s.levelTipsOnlySet = true;
    gameWide().levelTipsOnly = !r.start.tipsKnown;
    if (r.start.tipsKnown) SeenTips::replaceAll(r.start.seenTips);
    uint32_t hash = 0;
    bool present = ReplayRecorder::currentLevelHash(hash);
    if (r.daily && hash != r.levelHash) {
        refuse("the daily puzzle of " + r.daily->text() +
               " is not the one recorded (this build makes another field); the replay is not played");
        return false;
    }
    if ((!present || hash != r.levelHash) && !r.levelFile.empty()) {
        // The replay carries the level file it was played on: it plays on that copy, put in the writable
        // directory (a scratch one while a replay plays), whatever the level's file is now.
        ov::FileUtils& files = ov::FileUtils::instance();
        const std::string path = files.writablePath() + LevelData::fileNameForLevel(r.level - 1);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (files.writeStringAtomically(path, r.levelFile)) {
            ov::logLine("Replay: level %d's file is not the one recorded; it plays on the copy the replay carries",
                        r.level);
            DataManager::putWritablePathFirst();
            present = ReplayRecorder::currentLevelHash(hash);
        }
    }
    if (!present) {
        refuse("level " + std::to_string(r.level) + "'s file is missing; the replay is not played");
        return false;
    }
    if (hash != r.levelHash) {
        char buf[200];
        std::snprintf(
            buf, sizeof buf,
            "level %d's file has changed since the replay was recorded (hash %08x, now %08x); it is not played",
            r.level, r.levelHash, hash);
        refuse(buf);
        return false;
    }
    if (r.gameVersion != gameVersion())
        ov::logLine("Replay: recorded by version %s, played by %s", r.gameVersion.c_str(), gameVersion());
    // The screen's layout (where the cannon stands) follows the visible height and the banner band.
    ov::Director& d = ov::Director::instance();
    const float designWidth = d.getDesignResolution().width;
    // The range the director keeps the visible height in: what a very wide and a very tall frame get.
    const float shortest = ov::Director::visibleHeightFor({1, 0.0001f}, designWidth);
    const float tallest = ov::Director::visibleHeightFor({1, 1000000.0f}, designWidth);
    if (r.start.viewHeight < shortest || r.start.viewHeight > tallest) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "recorded on a screen %g units tall, outside the %g to %g the game lays out; it is not played",
                      static_cast<double>(r.start.viewHeight), static_cast<double>(shortest),
                      static_cast<double>(tallest));
        refuse(buf);
        return false;
    }
    if (ov::Director::visibleHeightFor(d.getFrameSize(), d.getDesignResolution().width) != r.start.viewHeight) {
        const float w = d.getFrameSize().width;
        d.setFrameSize({w, w * r.start.viewHeight / d.getDesignResolution().width});
    }
    gameWide().adHeight = r.start.adHeight;
    // Before format 4 the pre-level offer opened before every attempt, with or without anything to take.
    gameWide().offerBeforeEveryAttempt = r.formatVersion < 4;
    ReplayRecorder::setRandomState(r.randomState);
    s.started = true;
    s.base = frame;
    // Put on screen at once: the level's first frame is this one, as the recording counts it.
    ov::Scene* scene = PlayLayer::createScene();
    ov::Director& director = ov::Director::instance();
    if (director.getRunningScene() || director.getSceneCount() > 0)
        director.replaceScene(scene);
    else
        director.runScene(scene);
    return true;
}

void feed(uint64_t frame, float& dt) {
    State& s = state();
    if (!s.started && !startPlayback(frame)) return;
    const uint64_t k = frame - s.base;
    ov::Director& director = ov::Director::instance();
    // Every frame is one frame of game time unless the recording says otherwise, whatever the window does.
    dt = oneFrame();
    while (s.playing && s.next < s.source.events.size() && s.source.events[s.next].frame <= k) {
        const ReplayEvent& e = s.source.events[s.next++];
        switch (e.kind) {
        case ReplayEvent::TOUCH: director.handleTouch(static_cast<ov::TouchPhase>(e.phase), e.id, {e.x, e.y}); break;
        case ReplayEvent::KEY: director.handleKey(static_cast<ov::KeyCode>(e.id), e.phase != 0); break;
        case ReplayEvent::STEP: dt = e.x; break;
        case ReplayEvent::HOST: runHostEntryOnMainThread(e.name); break;
        case ReplayEvent::ANSWER: break;  // given when the game asks (answerFromReplay)
        case ReplayEvent::HINT: break;    // a note: the touch on the hint button plays back as any touch
        }
    }
    if (!s.playing) return;
    // An attempt that was left (the window closed) ends where the recording stopped; any other must have
    // ended by itself by now.
    if (k >= s.source.outcome.frame && s.source.outcome.result == "left" && s.active) {
        finish("left");
    } else if (k > static_cast<uint64_t>(s.source.outcome.frame) + 1) {
        ReplayOutcome now = s.active ? ReplayRecorder::outcomeNow(s.layer, "unfinished") : s.current.outcome;
        conclude(now);
    }
}

void frameHook(uint64_t frame, float& dt) {
    State& s = state();
    if (s.playing) feed(frame, dt);
    s.hookFrame = frame;
    s.hookDt = dt;
    if (s.active && s.anchored && dt != oneFrame()) {
        ReplayEvent e;
        e.kind = ReplayEvent::STEP;
        e.frame = static_cast<uint32_t>(std::min<uint64_t>(frame - s.anchor, Replay::MAX_FRAMES));
        e.x = dt;
        push(e);
    }
}

void inputSeen(const ov::InputRecord& r) {
    State& s = state();
    // What nobody received (delivery is off during a scene transition) changed nothing.
    if (!s.active || !r.delivered) return;
    ReplayEvent e;
    e.frame = framesSinceAnchor();
    if (r.isKey) {
        e.kind = ReplayEvent::KEY;
        e.phase = r.pressed ? 1 : 0;
        e.id = static_cast<int>(r.code);
    } else {
        e.kind = ReplayEvent::TOUCH;
        e.phase = static_cast<int>(r.phase);
        e.id = r.touchId;
        e.x = r.location.x;
        e.y = r.location.y;
    }
    push(e);
}

void installHooks() {
    ov::Director& d = ov::Director::instance();
    d.setInputObserver(inputSeen);
    d.setFrameHook(frameHook);
}

}  // namespace

// ---- Files -------------------------------------------------------------------------------------------------------

void ReplayRecorder::setWriting(bool on) { state().writing = on; }

std::string ReplayRecorder::directory() { return ov::FileUtils::instance().writablePath() + "replays/"; }

std::vector<std::string> ReplayRecorder::keptFiles() {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(directory(), ec), end; !ec && it != end; it.increment(ec)) {
        std::smatch m;
        const std::string name = it->path().filename().string();
        if (std::regex_match(name, m, fileNamePattern()))
            found.emplace_back(std::atol(m[1].str().c_str()), it->path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// ---- Following an attempt ----------------------------------------------------------------------------------------

void ReplayRecorder::attemptBegins(PlayLayer* layer) {
    State& s = state();
    // A level restarted from its pause menu: the old screen is still there while the new one is built.
    if (s.active) finish("left");
    installHooks();
    Replay& r = s.current;
    r = Replay{};
    // An attempt that opens the pre-level offer whatever it holds (one played back from an older file) is kept in
    // the last format that did so, so that it plays back the same.
    if (gameWide().offerBeforeEveryAttempt) r.formatVersion = 3;
    r.gameVersion = gameVersion();
    DataManager* data = DataManager::getInstance();
    const int level = data->getCurrentLevel();
    r.level = std::clamp(level + 1, 1, 210);
    r.daily = levels::dailyInPlay();
    if (r.daily) r.level = 0;  // a daily puzzle, made again from its date on playback
    if (!currentLevelFile(r.levelFile)) r.levelFile.clear();
    r.levelHash = r.levelFile.empty() ? 0 : Replay::crc(r.levelFile);
    r.randomState = randomState();
    r.start.coins = std::clamp(data->getMyCoins(), -99999, 99999);
    for (int i = 0; i < DataManager::PROP_COUNT; ++i)
        r.start.props[i] = std::clamp(data->getPropNumberByType(i), 0, 99999);
    r.start.levelScore = std::max(0, data->getScoreByLevel(level));
    r.start.levelStars = std::clamp(data->getStarByLevel(level), 0, 3);
    r.start.bestLevel = std::clamp(data->getBestLevel(), 0, 209);
    r.start.viewHeight = ov::Director::instance().getVisibleSize().height;
    r.start.adHeight = gameWide().adHeight;
    r.start.tipsKnown = !gameWide().levelTipsOnly;
    if (r.start.tipsKnown) r.start.seenTips = SeenTips::all();
    s.layer = layer;
    s.active = true;
    s.anchored = false;
    // The attempt's first frame is the first one in which the layer runs: a one-time timer finds it.
    layer->schedule(
        [layer](float) {
            State& st = state();
            layer->unschedule("replayFirstFrame");
            if (st.layer != layer || st.anchored) return;
            st.anchored = true;
            st.anchor = ov::Director::instance().getFrameCount();
            if (st.hookFrame == st.anchor && st.hookDt != oneFrame()) {
                ReplayEvent e;
                e.kind = ReplayEvent::STEP;
                e.frame = 0;
                e.x = st.hookDt;
                push(e);
            }
        },
        "replayFirstFrame", 0);
}

void ReplayRecorder::resultDecided(PlayLayer* layer, bool won) {
    if (state().layer == layer) finish(won ? "won" : "lost");
}

void ReplayRecorder::layerGone(PlayLayer* layer) {
    if (state().layer == layer) finish("left");
}

void ReplayRecorder::hintShown(PlayLayer* layer) {
    State& s = state();
    if (!s.active || s.layer != layer) return;
    ReplayEvent e;
    e.kind = ReplayEvent::HINT;
    e.frame = framesSinceAnchor();
    push(e);
}

void ReplayRecorder::hostEntryRan(const std::string& name) {
    ReplayEvent e;
    e.kind = ReplayEvent::HOST;
    e.frame = framesSinceAnchor();
    e.name = name;
    push(e);
}

bool ReplayRecorder::answerFromReplay(const std::string& method, HostAnswer& answer) {
    State& s = state();
    if (!s.playing || !s.started) return false;
    const std::vector<ReplayEvent>& events = s.source.events;
    while (s.nextAnswer < events.size() && events[s.nextAnswer].kind != ReplayEvent::ANSWER) ++s.nextAnswer;
    if (s.nextAnswer >= events.size() || events[s.nextAnswer].name != method) {
        // Not what was recorded here: the play has gone its own way, which the end will show. The host stays quiet.
        answer = HostAnswer{true, 0};
        return true;
    }
    answer.found = events[s.nextAnswer].phase != 0;
    answer.value = events[s.nextAnswer].id;
    ++s.nextAnswer;
    return true;
}

void ReplayRecorder::hostAnswered(const std::string& method, const HostAnswer& answer) {
    ReplayEvent e;
    e.kind = ReplayEvent::ANSWER;
    e.frame = framesSinceAnchor();
    e.phase = answer.found ? 1 : 0;
    e.id = answer.value;
    e.name = method;
    push(e);
}

void ReplayRecorder::setEndListener(std::function<void(const Replay&)> listener) {
    state().endListener = std::move(listener);
}

const Replay& ReplayRecorder::lastAttempt() { return state().current; }

bool ReplayRecorder::isRecording() { return state().active; }

ReplayOutcome ReplayRecorder::outcomeNow(PlayLayer* layer, const std::string& result) {
    ReplayOutcome o;
    o.frame = framesSinceAnchor();
    o.result = result;
    if (!layer) return o;
    o.score = layer->getScore();
    o.shots = layer->bulletNumber;
    // Every cell as kind, candy and skull, then the cannon's two bubbles.
    std::string cells;
    cells.reserve(MAX_ROWS * MAX_COLS * 3 + 2);
    for (const auto& row : layer->board)
        for (Bubble* b : row) {
            cells += static_cast<char>(b ? b->getBType() + 1 : 0);
            cells += static_cast<char>(b && b->candyPiece ? 1 : 0);
            cells += static_cast<char>(b && b->skullSprite ? 1 : 0);
        }
    if (layer->cannon) {
        Bubble* ready = layer->cannon->getReadyBall();
        Bubble* waiting = layer->cannon->getWaitingBall();
        cells += static_cast<char>(ready ? ready->getBType() + 1 : 0);
        cells += static_cast<char>(waiting ? waiting->getBType() + 1 : 0);
    }
    o.boardDigest = Replay::crc(cells);
    return o;
}

// ---- Playback ----------------------------------------------------------------------------------------------------

void ReplayRecorder::play(const Replay& replay, std::function<void(const Verdict&)> done) {
    State& s = state();
    s.source = replay;
    s.playing = true;
    s.started = false;
    s.next = 0;
    s.nextAnswer = 0;
    s.done = std::move(done);
    s.verdict = {};
    installHooks();
}

const ReplayRecorder::Verdict& ReplayRecorder::verdict() { return state().verdict; }

bool ReplayRecorder::isPlaying() { return state().playing; }

bool ReplayRecorder::readFile(const std::string& path, Replay& replay, std::string& error) {
    std::string text;
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec) || !ov::FileUtils::instance().readFile(path, text)) {
        error = path + ": cannot read the file";
        return false;
    }
    std::string why;
    if (!Replay::parse(text, replay, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

void ReplayRecorder::reset() {
    State& s = state();
    const bool writing = s.writing;
    auto listener = std::move(s.endListener);
    s = State{};
    s.writing = writing;
    s.endListener = std::move(listener);
    gameWide().offerBeforeEveryAttempt = false;
    ov::Director& d = ov::Director::instance();
    d.setInputObserver(nullptr);
    d.setFrameHook(nullptr);
}

uint64_t ReplayRecorder::randomState() {
    // seed48 hands back the state it replaces; putting that state straight back leaves the draws unchanged.
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* old = seed48(probe);
    unsigned short keep[3] = {old[0], old[1], old[2]};
    seed48(keep);
    return static_cast<uint64_t>(keep[0]) | static_cast<uint64_t>(keep[1]) << 16 | static_cast<uint64_t>(keep[2]) << 32;
}

void ReplayRecorder::setRandomState(uint64_t s) {
    unsigned short words[3] = {static_cast<unsigned short>(s & 0xFFFF), static_cast<unsigned short>((s >> 16) & 0xFFFF),
                               static_cast<unsigned short>((s >> 32) & 0xFFFF)};
    seed48(words);
}

bool ReplayRecorder::currentLevelFile(std::string& bytes) {
    // A daily puzzle's file is the one made from its date.
    if (!gameWide().dailyDate.empty()) {
        bytes = StringUtil::encodeData(gameWide().dailyLevelText.c_str());
        return true;
    }
    // A level opened from a code has no file of its own: the replay carries its text as the level's file would.
    if (PastedLevel::isActive()) {
        bytes = PastedLevel::fileBytes();
        return true;
    }
    DataManager::putWritablePathFirst();
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string name = LevelData::fileNameForLevel(DataManager::getInstance()->getCurrentLevel());
    return files.isFileExist(name) && files.readFile(files.fullPathFor(name), bytes);
}

bool ReplayRecorder::currentLevelHash(uint32_t& hash) {
    std::string bytes;
    if (!currentLevelFile(bytes)) return false;
    hash = Replay::crc(bytes);
    return true;
}
