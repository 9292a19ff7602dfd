// SPDX-License-Identifier: MIT
#include "qa/ScreenCommands.h"

#include "base/GameWide.h"
#include "base/Router.h"
#include "economy/MyCoins.h"
#include "economy/ShoppingLayer.h"
#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DataManager.h"
#include "play/LevelTips.h"
#include "play/PlayLayer.h"
#include "screens/PopManager.h"

#include "platform/ScriptRunner.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The screen's layer under the running scene: the first child that is a layer.
ov::Node* screenLayer() {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    // No running scene and a scene without a layer both give nullptr, so the caller has one case
    // to handle.
    if (!scene) return nullptr;
    for (ov::Node* child : scene->getChildren())
        if (dynamic_cast<ov::Layer*>(child)) return child;
    return nullptr;
}

}  // namespace

// Each entry pairs a parser with an action. The parser checks the arguments and, when they are
// bad, sets the message and returns an empty action; otherwise it captures the parsed values by
// copy. The action looks up the scene, layer or data itself, so it works on what is current when
// it runs.
void ScreenCommands::registerCommands(ov::ScriptRunner& runner) {
    using Runner = ov::ScriptRunner;
    runner.registerCommand(
        "level",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            int level = 0;
            // The upper bound goes to the count parser; the last test refuses 0, which would
            // become level index -1.
            if (args.size() != 1 || !Runner::parseCount(args[0], level, 210) || level < 1) {
                error = "expected level N (1 to 210)";
                return {};
            }
            return [level] {
                levels::endDailyPlay();  // a packaged level, whatever the screen played before
                DataManager* data = DataManager::getInstance();
                // The maximum keeps progress from being lowered: with a best of 50, level 10
                // leaves 50, while with a best of 3 it stores 9.
                data->setBestLevel(std::max(data->getBestLevel(), level - 1));
                // The current level has to be set before the router is called, which is given only
                // the way to show the scene.
                data->setCurrentLevel(level - 1);
                router().toPlayScene(
                    [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s)); });
                return Runner::Outcome{};
            };
        },
        "level N           unlock levels 1 to N and start level N (0.5 s fade)");
    runner.registerCommand(
        "popup",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            static const char* const names[] = {"lessCoins", "videoOffer", "dailyGift", "rewardCoins"};
            // The argument count is tested first, so args[0] is read only when it exists.
            if (args.size() != 1 ||
                std::none_of(std::begin(names), std::end(names), [&](const char* n) { return args[0] == n; })) {
                error = "expected popup lessCoins|videoOffer|dailyGift|rewardCoins";
                return {};
            }
            const std::string name = args[0];
            return [name] {
                Runner::Outcome outcome;
                // Looked up inside the action, so the pop-up opens over the screen showing at that
                // moment.
                ov::Node* layer = screenLayer();
                if (!layer) {
                    outcome.error = "popup: no screen is showing";
                    return outcome;
                }
                // The parser has let through only the listed names, so exactly one of these tests
                // matches. A new name needs both a list entry and a branch here; with the entry
                // alone the command would succeed and open nothing.
                if (name == "lessCoins") PopManager::showLessCoins(layer, MyCoins::myCoins);
                if (name == "videoOffer") PopManager::showRewardVideoAddCoin(layer, MyCoins::myCoins);
                if (name == "dailyGift") PopManager::showDailyRewardConform(layer, [] {});
                if (name == "rewardCoins") PopManager::showRewardCoins(layer, {360, 640}, PopManager::kDailyCoins);
                return outcome;
            };
        },
        "popup NAME        open a coin pop-up over the screen: lessCoins, videoOffer, dailyGift, rewardCoins");
    runner.registerCommand(
        "tip",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            // Unknown ids are refused here, so the action passes on only an id that LevelTips has
            // found.
            if (args.size() != 1 || !LevelTips::find(args[0])) {
                error = "expected tip ID, the id of a kind of bubble or a prop (docs/qa-dump.md)";
                return {};
            }
            return [id = args[0]] {
                Runner::Outcome outcome;
                // The tip needs a play layer, not just any screen, so on the map or the title the
                // command reports an error.
                PlayLayer* play = PlayLayer::inScene(ov::Director::instance().getRunningScene());
                if (!play) {
                    outcome.error = "tip: no level is showing";
                    return outcome;
                }
                PopManager::openTip(play, id);
                return outcome;
            };
        },
        "tip ID            open the tip of a kind of bubble or a prop over the level (ids as the dump's tip)");
    runner.registerCommand(
        "daily",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            // A wrong number of arguments yields an empty optional, just as an unreadable date
            // does, so one test and one message cover both.
            const std::optional<CalendarDate> date = args.size() == 1 ? CalendarDate::parse(args[0]) : std::nullopt;
            if (!date) {
                error = "expected daily YYYY-MM-DD";
                return {};
            }
            return [day = *date] {
                // The puzzle is set up before the play screen is asked for, since the router call
                // does not say which one to play.
                levels::beginDailyPlay(levels::dailyPuzzle(day));
                router().toPlayScene(
                    [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s)); });
                return Runner::Outcome{};
            };
        },
        "daily YYYY-MM-DD  start that date's daily puzzle (0.5 s fade), as the map's button starts today's");
    runner.registerCommand(
        "stuck",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            int level = 0;
            if (args.size() != 1 || !Runner::parseCount(args[0], level, 210) || level < 1) {
                error = "expected stuck N (1 to 210)";
                return {};
            }
            return [level] {
                // The key is the level as the player counts it, in text: level 7 uses "7", not
                // "6". The count is assigned, not added to, so repeating the command changes
                // nothing more. No scene is touched here.
                gameWide().lostInARow[std::to_string(level)] = PlayLayer::kLossesBeforeHint;
                return Runner::Outcome{};
            };
        },
        "stuck N           count level N as lost three times in a row, so its play screen offers the hint");
    runner.registerCommand(
        "daily-digest",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            const std::optional<CalendarDate> date = args.size() == 2 ? CalendarDate::parse(args[0]) : std::nullopt;
            // An empty date also covers a wrong argument count, so args[1] is read only when there
            // are two. Capitals are refused because the digest is printed in lower case and
            // compared as text.
            if (!date || args[1].size() != 16 || args[1].find_first_not_of("0123456789abcdef") != std::string::npos) {
                error = "expected daily-digest YYYY-MM-DD DIGEST (16 hex digits)";
                return {};
            }
            return [day = *date, want = args[1]] {
                Runner::Outcome outcome;
                // Sixteen digits and the terminating zero.
                char got[17];
                // Leading zeros are kept so the text is 16 digits long for any value: 255 prints
                // as fourteen zeros and "ff". The cast matches the argument to the format's type.
                std::snprintf(got, sizeof got, "%016llx",
                              static_cast<unsigned long long>(levels::dailyDigest(levels::dailyPuzzle(day))));
                // One side is a std::string, so this compares the characters, not the addresses.
                if (want != got) outcome.error = "daily-digest: " + day.text() + " makes " + got + ", not " + want;
                return outcome;
            };
        },
        "daily-digest D H  fail unless date D's daily puzzle has digest H (tests/data/daily-digests.txt)");
    runner.registerCommand(
        "decline",
        [](const Runner::Args& args, std::string& error) -> Runner::Action {
            if (!args.empty()) {
                error = "expected decline (no arguments)";
                return {};
            }
            return [] {
                // As its close button does; a player who could take nothing from the offer never sees one.
                ov::Scene* scene = ov::Director::instance().getRunningScene();
                // With no scene there is no offer either, which counts as success like any other
                // case with nothing to close.
                if (!scene) return Runner::Outcome{};
                for (ov::Node* child : scene->getChildren())
                    if (auto* shop = dynamic_cast<ShoppingLayer*>(child);
                        shop && shop->callsBackAfterClose() && !shop->isClosing()) {
                        // Only a shop that calls back after closing and is not already closing
                        // gets here, so a close in progress is not started again. The loop ends at
                        // once: at most one shop is closed, and the child list is not read further
                        // after the call.
                        shop->close();
                        break;
                    }
                return Runner::Outcome{};
            };
        },
        "decline           close the pre-level offer unbought if it is open (nothing when none opened)");
}
