// SPDX-License-Identifier: MIT
#include "qa/PlayDump.h"

#include "base/Router.h"
#include "economy/PropBasket.h"
#include "persistence/DataManager.h"
#include "play/BubbleManager.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "input/Events.h"
#include "platform/ScriptRunner.h"
#include "scene/Director.h"
#include "ui/Button.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace {

// The loading screen, by the name the shell gives its layer.
bool isLoadingScreen(const ov::Node* node) { return node->getName() == kLoadingScreenName; }

// Name of the screen the running scene shows, from the layer it holds.
const char* sceneName() {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    if (!scene) return "none";
    // The first child that matches decides the name; children of other types are passed over, and
    // "other" is left for a scene where none matches.
    for (ov::Node* child : scene->getChildren()) {
        if (dynamic_cast<PlayLayer*>(child)) return "play";
        if (dynamic_cast<StartScene*>(child)) return "title";
        if (dynamic_cast<LevelSelectScene*>(child)) return "map";
        if (isLoadingScreen(child)) return "loading";
    }
    return "other";
}

}  // namespace

void PlayDump::startOnFirstFrame(int level) {
    // Runs on the first frame, after the start-up has put up its first scene, which this replaces.
    ov::Director::instance().runOnMainThread([level] { startLevel(level); });
}

PlayLayer* PlayDump::startLevel(int level, bool refuseBroken) {
    // The player counts levels from 1 and DataManager from 0, so level 5 is stored as 4. This
    // comes first because neither way of making the scene below is told the level.
    DataManager::getInstance()->setCurrentLevel(level - 1);
    PlayLayer* shown = nullptr;
    // The lambda writes the local variable by reference, so it must not be called after startLevel
    // returns. If it is not called at all, the result stays nullptr.
    auto show = [&shown](ov::Scene* scene) {
        shown = PlayLayer::inScene(scene);
        ov::Director& director = ov::Director::instance();
        // With no scene running yet there is nothing to replace, so the new one is run as the
        // first.
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runScene(scene);
    };
    // The router decides whether to call the lambda; the other branch builds the scene and shows
    // it unconditionally.
    if (refuseBroken)
        router().toPlayScene(show);
    else
        show(PlayLayer::createScene());
    return shown;
}

// ---- Economy and widgets: coins, prop baskets, open pop-ups, touchable widgets --------------------------------

namespace {

using DumpWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A class name as written in the code ("GameOver", "ov::ColorLayer").
std::string className(const ov::Node* node) {
    // Dereferencing gives the dynamic type, so a pop-up is named by its most derived class, not as
    // a plain node. The node must not be null, since typeid would then throw.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so this function owns it and must release it
    // with free, after the copy into the string.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // When demangling fails, the raw type name is used, so the caller still gets some name.
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Visits a subtree in drawing order.
template <class F>
void walkTree(ov::Node* node, F& fn) {
    // Lets a missing scene be walked as an empty tree.
    if (!node) return;
    // Sorting comes before the children are read, so siblings are visited in their sorted order; a
    // parent is visited before its children.
    node->sortChildren();
    fn(node);
    for (ov::Node* c : node->getChildren()) walkTree(c, fn);
}

// True when the node and every ancestor are visible.
bool shown(const ov::Node* node) {
    // A null node runs no iteration and counts as shown, so a caller whose pointer may be null has
    // to test it first.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The node's rectangle on screen: centre and size in design units.
void writeBox(DumpWriter& w, const ov::Node* node) {
    const ov::Size s = node->getContentSize();
    // The content rectangle is carried through the node's world transform, so the scales and
    // positions of its ancestors count in the result.
    const ov::Rect box = node->nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
    w.Key("x");
    // The centre is written rather than the corner: a box starting at x 100 with width 40 gives
    // 120, a point a script can touch directly.
    w.Double(box.origin.x + box.size.width / 2);
    w.Key("y");
    w.Double(box.origin.y + box.size.height / 2);
    w.Key("w");
    w.Double(box.size.width);
    w.Key("h");
    w.Double(box.size.height);
}

// Adds its keys straight into the object that stateJson has open, so it must be called before that
// object is ended.
void writeEconomyState(DumpWriter& w) {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    w.Key("coins");
    w.Int(DataManager::getInstance()->getMyCoins());

    std::vector<PropBasket*> baskets;
    std::vector<ov::Button*> buttons;
    // One walk fills both lists, hidden nodes included: the basket list reports visibility as a
    // field, while the widget list further down drops what is not shown.
    auto collect = [&](ov::Node* n) {
        if (auto* b = dynamic_cast<PropBasket*>(n)) baskets.push_back(b);
        if (auto* b = dynamic_cast<ov::Button*>(n)) buttons.push_back(b);
    };
    walkTree(scene, collect);
    w.Key("propBaskets");
    w.StartArray();
    for (PropBasket* b : baskets) {
        w.StartObject();
        w.Key("type");
        w.Int(b->getPropType());
        w.Key("number");
        w.Int(b->getNumber());
        w.Key("visible");
        w.Bool(shown(b));
        w.EndObject();
    }
    w.EndArray();

    // Pop-ups: what lies over the screen's own layer, on the scene or on the play layer.
    w.Key("popups");
    w.StartArray();
    if (scene) {
        std::vector<ov::Node*> candidates;
        for (ov::Node* child : scene->getChildren()) {
            // The play layer is a container here: its own child layers are the candidates, and it
            // is not listed itself.
            if (dynamic_cast<PlayLayer*>(child)) {
                for (ov::Node* c : child->getChildren())
                    if (dynamic_cast<ov::Layer*>(c)) candidates.push_back(c);
                continue;
            }
            // Screens are ruled out before the general layer test, so that test meets only what
            // lies over them.
            const bool screen =
                dynamic_cast<StartScene*>(child) || dynamic_cast<LevelSelectScene*>(child) || isLoadingScreen(child);
            if (screen) continue;
            if (dynamic_cast<ov::Layer*>(child)) candidates.push_back(child);
        }
        for (ov::Node* c : candidates) w.String(className(c).c_str());
    }
    w.EndArray();

    // Everything a touch can act on now: buttons shown on screen, and the prop buttons of the play screen.
    w.Key("widgets");
    w.StartArray();
    for (ov::Button* b : buttons) {
        // One hidden ancestor is enough to leave a button out. A disabled button that is shown
        // stays in, with its enabled field false.
        if (!shown(b)) continue;
        w.StartObject();
        w.Key("name");
        w.String(b->getName().c_str());
        w.Key("kind");
        w.String("button");
        writeBox(w, b);
        w.Key("enabled");
        w.Bool(b->isEnabled());
        w.EndObject();
    }
    for (PropBasket* b : baskets) {
        if (!shown(b)) continue;
        w.StartObject();
        w.Key("name");
        // The name comes from the type number alone, so type 2 gives "prop_2", and two baskets of
        // one type would share a name.
        w.String(("prop_" + std::to_string(b->getPropType())).c_str());
        w.Key("kind");
        w.String("prop");
        writeBox(w, b);
        w.Key("enabled");
        // Written as true whatever the basket's number is; a reader who needs the number finds it
        // under propBaskets.
        w.Bool(true);
        w.EndObject();
    }
    // The hint of a stuck level, touched by distance as a prop button is.
    if (const PlayLayer* pl = PlayLayer::inScene(scene); pl && pl->hintButton && shown(pl->hintButton)) {
        w.StartObject();
        w.Key("name");
        w.String("hint");
        w.Key("kind");
        w.String("prop");
        writeBox(w, pl->hintButton);
        w.Key("enabled");
        w.Bool(true);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

std::string PlayDump::stateJson() {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("scene");
    // The scene name is written on every screen, the other keys only when a play layer is found:
    // on the map the whole document is {"scene":"map"}.
    w.String(sceneName());
    PlayLayer* pl = PlayLayer::inScene(ov::Director::instance().getRunningScene());
    if (pl) {
        w.Key("gameState");
        w.Int(pl->gameState);
        w.Key("level");
        // Back to the player's count: a stored 4 is written as 5, the number startLevel takes.
        w.Int(DataManager::getInstance()->getCurrentLevel() + 1);
        w.Key("shotsLeft");
        w.Int(pl->bulletNumber);
        w.Key("score");
        w.Int(pl->getScore());
        w.Key("candies");
        w.StartObject();
        w.Key("left");
        w.Int(pl->candyCount);
        w.Key("total");
        w.Int(pl->candyTotal);
        w.EndObject();
        w.Key("lowestRow");
        w.Int(pl->lowestRow);
        w.Key("highestRow");
        w.Int(pl->highestRow);
        w.Key("bar");
        w.StartObject();
        w.Key("y");
        // Without a bar the key is still written, as 0, so the document keeps its shape.
        w.Double(pl->bar ? pl->bar->getPositionY() : 0.0);
        w.Key("restY");
        w.Double(pl->barTopY);
        w.Key("moving");
        w.Bool(pl->isBarMoving);
        w.EndObject();
        w.Key("comboCount");
        w.Int(pl->comboCount);
        w.Key("tip");
        // An empty id means no tip is open and is written as null, not as an empty string.
        if (pl->openTipId.empty())
            w.Null();
        else
            w.String(pl->openTipId.c_str());
        w.Key("cannon");
        w.StartObject();
        // Writes exactly one value in either case, as the writer needs after each key.
        auto kindOrNull = [&w](const Bubble* b) {
            if (b)
                w.Int(b->getBType());
            else
                w.Null();
        };
        w.Key("ready");
        // With no cannon both balls are null and the swap count below is 0; the keys stay in
        // place.
        kindOrNull(pl->cannon ? pl->cannon->getReadyBall() : nullptr);
        w.Key("waiting");
        kindOrNull(pl->cannon ? pl->cannon->getWaitingBall() : nullptr);
        w.Key("swapCount");
        w.Int(pl->cannon ? pl->cannon->getSwapCount() : 0);
        w.EndObject();
        w.Key("pathPoints");
        w.StartArray();
        for (const MyPathPoint& p : pl->pathPoints) {
            w.StartObject();
            w.Key("x");
            w.Double(p.position.x);
            w.Key("y");
            w.Double(p.position.y);
            w.Key("type");
            w.Int(p.type);
            w.EndObject();
        }
        w.EndArray();
        w.Key("collisionRowCol");
        // The row and column are written only while the cell is valid, so a reader need not know
        // the flag.
        if (pl->collisionRowCol.invalid) {
            w.Null();
        } else {
            w.StartObject();
            w.Key("row");
            w.Int(pl->collisionRowCol.row);
            w.Key("col");
            w.Int(pl->collisionRowCol.col);
            w.EndObject();
        }
        w.Key("board");
        w.StartArray();
        // Rows run from 0 to this one inclusive: a value of 2 gives three row arrays, and a
        // negative one would give an empty board.
        const int last = BubbleManager::fieldModel(*pl).lowestOccupiedRow();
        for (int r = 0; r <= last; ++r) {
            w.StartArray();
            for (int c = 0; c < MAX_COLS; ++c) {
                const Bubble* b = pl->board[r][c];
                // An empty cell is written as null instead of being skipped, so each row has
                // MAX_COLS entries and an entry's index is its column.
                if (!b) {
                    w.Null();
                    continue;
                }
                w.StartObject();
                w.Key("kind");
                w.Int(b->getBType());
                w.Key("candy");
                w.Bool(b->candyPiece != nullptr);
                w.Key("skull");
                w.Bool(b->skullSprite != nullptr);
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndArray();
    }
    // These keys join the same top-level object, and only on the play screen.
    if (pl) writeEconomyState(w);
    w.EndObject();
    return std::string(out.GetString(), out.GetSize()) + "\n";
}

bool PlayDump::writeState(const std::string& path) {
    return ov::FileUtils::instance().writeStringAtomically(path, stateJson());
}

void PlayDump::registerCommands(ov::ScriptRunner& runner) {
    runner.registerCommand(
        "dump",
        [](const ov::ScriptRunner::Args& args, std::string& error) -> ov::ScriptRunner::Action {
            if (args.size() != 1 || args[0].empty()) {
                error = "expected dump FILE";
                return {};
            }
            const std::string& path = args[0];
            // The path is captured by copy, because the argument list belongs to the parsing call
            // and the action may run after it.
            return [path]() {
                ov::ScriptRunner::Outcome outcome;
                // The error stays empty unless the write fails, which is how success is told
                // apart.
                if (!writeState(path)) outcome.error = "dump: cannot write " + path;
                return outcome;
            };
        },
        "dump FILE         write the play state as JSON to FILE (docs/qa-dump.md)");
    runner.registerCommand(
        "aim",
        [](const ov::ScriptRunner::Args& args, std::string& error) -> ov::ScriptRunner::Action {
            float x = 0, y = 0;
            // The count is tested first, so neither argument is read unless there are exactly two.
            const bool ok = args.size() == 2 && ov::ScriptRunner::parseNumber(args[0], x) &&
                            ov::ScriptRunner::parseNumber(args[1], y);
            if (!ok) {
                error = "expected aim X Y";
                return {};
            }
            return [x, y]() {
                // Down and a move to the same point: the play screen computes and shows the path, and the
                // finger stays down so that a dump reads the path before `up` fires it.
                ov::Director& director = ov::Director::instance();
                // Both calls use touch 0 and the same point, so the move continues the finger that
                // has just gone down.
                director.handleTouch(ov::TouchPhase::Began, 0, {x, y});
                director.handleTouch(ov::TouchPhase::Moved, 0, {x, y});
                return ov::ScriptRunner::Outcome{};
            };
        },
        "aim X Y           touch down at X Y and hold: the play screen computes its aim path; up X Y fires");
}
