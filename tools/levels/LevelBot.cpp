// SPDX-License-Identifier: MIT
#include "LevelBot.h"

#include "levels/BotStrategy.h"

#include "base/GameWide.h"
#include "board/BoardModel.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "play/Bubble.h"
#include "play/Cannon.h"
#include "play/MyPathPoint.h"
#include "play/PlayLayer.h"
#include "screens/PopManager.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

namespace levels {

namespace {

// Frames the bot waits for the screen to become ready before it gives up on a game.
constexpr int kPatienceFrames = 60 * 60;
// Aims probed per turn, spread evenly over the upward half-circle the touch rule allows.
constexpr int kAims = 161;

bool readyToAim(PlayLayer* pl) {
    return pl->gameState == GS_READY && !pl->isBarMoving && pl->bumpCount == 0 && pl->cannon &&
           pl->cannon->hasReady() && pl->isPropOfferShown && PopManager::tippingCnt == 0;
}

bool ended(PlayLayer* pl) { return pl->gameState == GS_WON || pl->gameState == GS_FAILED; }

BoardView viewOf(PlayLayer* pl) {
    BoardView v;
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (Bubble* b = pl->board[r][c]) {
                v.kind[r][c] = b->getBType();
                v.candy[r][c] = b->candyPiece != nullptr;
            }
    return v;
}

// A screen point that aims the cannon along `angle` (radians from the right, counter-clockwise), on screen.
ov::Vec2 aimPoint(PlayLayer* pl, double angle) {
    const ov::Vec2 o{360.0f, pl->visibleSize.height * 0.5f - 427.0f + CallBack::_adHeight};
    const double dx = std::cos(angle), dy = std::sin(angle);
    double t = 700;
    if (dx > 1e-9) t = std::min(t, (715.0 - o.x) / dx);
    if (dx < -1e-9) t = std::min(t, (5.0 - o.x) / dx);
    return {static_cast<float>(o.x + dx * t), static_cast<float>(o.y + dy * t)};
}

// Every distinct shot the game's own path computation offers from this field.
std::vector<ShotOption> optionsOf(PlayLayer* pl, std::vector<ov::Vec2>& aims) {
    std::vector<ShotOption> options;
    std::map<std::tuple<int, int, int, int, int>, bool> seen;
    const double lo = 0.25, hi = 3.14159265358979 - 0.25;
    for (int i = 0; i < kAims; ++i) {
        const ov::Vec2 p = aimPoint(pl, lo + (hi - lo) * i / (kAims - 1));
        pl->calculatePath(p);
        if (pl->pathPoints.empty()) continue;
        ShotOption o;
        for (const MyPathPoint& pt : pl->pathPoints) o.bounces += pt.type == PT_BORDER;
        if (o.bounces > 1) continue;
        const ov::Vec2 end = pl->pathPoints.back().position;
        const RowCol land = BoardModel::cellAt(static_cast<double>(end.x), static_cast<double>(end.y));
        if (!land.isInField()) continue;
        o.landRow = land.row;
        o.landCol = land.col;
        if (!pl->collisionRowCol.invalid && pl->collisionRowCol.isInField()) {
            o.hitRow = pl->collisionRowCol.row;
            o.hitCol = pl->collisionRowCol.col;
        }
        const auto key = std::make_tuple(o.landRow, o.landCol, o.hitRow, o.hitCol, o.bounces);
        if (seen[key]) continue;
        seen[key] = true;
        o.aimIndex = static_cast<int>(aims.size());
        aims.push_back(p);
        options.push_back(o);
    }
    return options;
}

// Steps frames until the screen is ready to aim or the level has ended; false when it never gets there.
bool waitForTurn(ov::Harness& h, PlayLayer* pl) {
    for (int f = 0; f < kPatienceFrames; ++f) {
        if (!pl) return false;
        if (ended(pl) || readyToAim(pl)) return true;
        // A shop left open (a real one needs a touch) is closed unbought, as a player saying no.
        if (ShoppingLayer* shop = h.findFirst<ShoppingLayer>(); shop && f > 30) shop->close();
        h.stepFrames(1);
    }
    return false;
}

GameOutcome playGame(int level, uint64_t seed, int game, const std::string& resDir) {
    GameOutcome out;
    ov::Harness h;
    resetGameWide();  // every game run starts as a new process
    // The shop's coin widget and the result screen ask the host (videos, adverts): a quiet host answers them.
    RecordingHost host;
    HostBridge::install(&host);
    struct Uninstall {
        ~Uninstall() { HostBridge::install(nullptr); }
    } uninstall;
    ov::FileUtils::instance().addSearchPath(resDir);
    DataManager* dm = DataManager::getInstance();
    dm->setScoreByLevel(level - 1, 1);  // a level played before: no tip opens
    gameWide().levelTipsOnly = true;    // nor a tip of a kind or a prop: the bot has read them all
    dm->setCurrentLevel(level - 1);
    srand48(static_cast<long>(seed * 1000003ull + static_cast<uint64_t>(game)));
    ov::Scene* scene = PlayLayer::createScene();
    PlayLayer* pl = PlayLayer::inScene(scene);
    ov::Director::instance().runScene(scene);
    h.stepFrames(1);

    int shotsStart = -1;
    while (true) {
        if (!waitForTurn(h, pl)) {
            out.stuck = true;
            ov::logLine("orbveil-levelbot: level %d game %d: the play screen stopped answering", level, game);
            break;
        }
        if (shotsStart < 0) shotsStart = pl->bulletNumber;
        if (ended(pl)) {
            out.won = pl->gameState == GS_WON;
            break;
        }
        if (pl->lowestRow > 89) {  // lost at row 90; the result screen is on its way
            out.won = false;
            break;
        }
        std::vector<ov::Vec2> aims;
        const std::vector<ShotOption> options = optionsOf(pl, aims);
        Bubble* ready = pl->cannon->getReadyBall();
        Bubble* waiting = pl->cannon->getWaitingBall();
        const BotChoice choice =
            chooseShot(viewOf(pl), ready ? ready->getBType() : 0, waiting ? waiting->getBType() : 0, options);
        if (choice.option < 0) {
            out.stuck = true;
            ov::logLine("orbveil-levelbot: level %d game %d: no shot is possible", level, game);
            break;
        }
        if (choice.swap && waiting) {
            const ov::Vec2 w = pl->cannon->convertToWorldSpace(waiting->getPosition());
            h.tap(w.x, w.y);
            ++out.swaps;
            if (!waitForTurn(h, pl)) {
                out.stuck = true;
                break;
            }
            if (ended(pl)) continue;
        }
        const ov::Vec2 p = aims[static_cast<std::size_t>(options[static_cast<std::size_t>(choice.option)].aimIndex)];
        const int before = pl->bulletNumber;
        h.touchDown(p.x, p.y);
        h.touchUp(p.x, p.y);
        if (pl->bulletNumber == before) {  // the game refused the shot
            out.stuck = true;
            ov::logLine("orbveil-levelbot: level %d game %d: a shot was refused", level, game);
            break;
        }
        out.shotsUsed += 1;
        // The flight ends within the frame its last point is reached; a win is seen before bonus shots fly.
        for (int f = 0; f < kPatienceFrames && pl->gameState == GS_FLYING; ++f) h.stepFrames(1);
        if (pl->gameState == GS_WON) {
            out.won = true;
            break;
        }
    }
    ov::Director::instance().reset();
    DataManager::resetForTests();
    return out;
}

}  // namespace

BotResult playLevel(int level, uint64_t seed, int games, const std::string& resDir) {
    BotResult r;
    r.level = level;
    r.games = games;
    long shots = 0, shotsWon = 0;
    for (int g = 0; g < games; ++g) {
        const GameOutcome o = playGame(level, seed, g, resDir);
        r.outcomes.push_back(o);
        r.wins += o.won;
        shots += o.shotsUsed;
        if (o.won) shotsWon += o.shotsUsed;
    }
    r.meanShots = games ? double(shots) / games : 0.0;
    r.meanShotsWon = r.wins ? double(shotsWon) / r.wins : 0.0;
    return r;
}

BotResult playLevelFile(int level, const std::string& fileBytes, uint64_t seed, int games) {
    char pattern[] = "/tmp/orbveil-levelbot-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        ov::logLine("orbveil-levelbot: cannot make a temporary folder for level %d", level);
        BotResult none;
        none.level = level;
        return none;
    }
    const std::filesystem::path dir(made);
    std::filesystem::create_directories(dir / "levelsout");
    std::ofstream(dir / "levelsout" / (std::to_string(level) + ".b"), std::ios::binary) << fileBytes;
    BotResult r = playLevel(level, seed, games, dir.string() + "/");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

int tuneShots(int level, const std::string& fieldFile, uint64_t seed, int games, double target, BotResult* measured) {
    const BotResult r = playLevelFile(level, fieldFile, seed, games);
    if (measured) *measured = r;
    std::vector<int> used;
    for (const GameOutcome& o : r.outcomes) used.push_back(o.won ? o.shotsUsed : INT_MAX);
    std::sort(used.begin(), used.end());
    if (used.empty()) return 0;
    const int rank = std::clamp(static_cast<int>(std::ceil(target * games - 1e-9)), 1, games);
    int shots = used[static_cast<std::size_t>(rank - 1)];
    if (shots == INT_MAX) {
        // Not even 99 shots win that often: give the most any won game needed, or everything.
        shots = 99;
        for (int u : used)
            if (u != INT_MAX) shots = u;
    }
    // The bot stands for the fair casual player the target is set for: no margin on top.
    return std::clamp(shots, 5, 99);
}

}  // namespace levels
