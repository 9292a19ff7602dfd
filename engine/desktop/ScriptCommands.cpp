// SPDX-License-Identifier: MIT
#include "desktop/ScriptCommands.h"

#include "platform/HostCalls.h"
#include "scene/Director.h"

namespace ov {
namespace {
using Args = ScriptRunner::Args;
using StepAction = ScriptRunner::Action;
using Outcome = ScriptRunner::Outcome;

// Registers the script commands, each as a handler that works in two stages. The handler checks
// its arguments and either sets an error and returns an empty action, or returns an action holding
// the checked values; nothing reaches the game until that action is called. An action's Outcome
// carries a number of frames to wait and an error text, and a plain Outcome{} asks for neither.
// The touch commands share one finger, so down, move and up given in that order form a single
// gesture.
bool point(const Args& args, Vec2& out, std::string& error, const char* usage) {
    if (args.size() != 2 || !ScriptRunner::parseNumber(args[0], out.x) || !ScriptRunner::parseNumber(args[1], out.y)) {
        error = std::string("expected ") + usage;
        return false;
    }
    return true;
}

// The usage pointer is captured as it is, so it must outlive the handler, as a string literal
// does. The point and the sender are copied into the action, which can therefore run after the
// arguments are gone.
ScriptRunner::Handler touchCommand(const char* usage, std::function<void(Vec2)> send) {
    return [usage, send](const Args& args, std::string& error) -> StepAction {
        Vec2 p;
        if (!point(args, p, error, usage)) return {};
        return [send, p]() {
            send(p);
            return Outcome{};
        };
    };
}

void touch(TouchPhase phase, Vec2 p) { Director::instance().handleTouch(phase, 0, p); }
}  // namespace

// The runner's host command keeps a reference to hostCalls, so hostCalls must live as long as the
// registered commands can run.
void installStandardCommands(ScriptRunner& runner, const HostCalls& hostCalls,
                             std::function<bool(const std::string& path)> saveScreenshot) {
    runner.registerCommand(
        "wait",
        [](const Args& args, std::string& error) -> StepAction {
            int n = 0;
            if (args.size() != 1 || !ScriptRunner::parseCount(args[0], n)) {
                error = "expected wait N (a whole number of frames)";
                return {};
            }
            // The waiting is left to the runner: "wait 30" does nothing itself and returns 30 as
            // the frame count.
            return [n]() { return Outcome{n, {}}; };
        },
        "wait N            run N frames before the next line");
    // Both phases are sent inside one action, so no frame runs between them.
    runner.registerCommand("tap", touchCommand("tap X Y", [](Vec2 p) {
                               touch(TouchPhase::Began, p);
                               touch(TouchPhase::Ended, p);
                           }),
                           "tap X Y           touch down and up at X Y (design units, y up)");
    runner.registerCommand("down", touchCommand("down X Y", [](Vec2 p) { touch(TouchPhase::Began, p); }),
                           "down X Y          touch down");
    runner.registerCommand("move", touchCommand("move X Y", [](Vec2 p) { touch(TouchPhase::Moved, p); }),
                           "move X Y          move the touch");
    runner.registerCommand("up", touchCommand("up X Y", [](Vec2 p) { touch(TouchPhase::Ended, p); }),
                           "up X Y            lift the touch");
    runner.registerCommand(
        "key",
        [](const Args& args, std::string& error) -> StepAction {
            KeyCode code = KeyCode::None;
            if (args.size() == 1 && args[0] == "back") code = KeyCode::Back;
            else if (args.size() == 1 && args[0] == "return") code = KeyCode::Return;
            // A wrong argument count also leaves the code at None, so it ends in the same error as
            // an unknown key name.
            if (code == KeyCode::None) {
                error = "expected key back|return";
                return {};
            }
            return [code]() {
                Director::instance().handleKey(code, true);
                Director::instance().handleKey(code, false);
                return Outcome{};
            };
        },
        "key back|return   press and release the back (Escape) or return key");
    runner.registerCommand(
        "screenshot",
        [saveScreenshot](const Args& args, std::string& error) -> StepAction {
            if (args.size() != 1) {
                error = "expected screenshot FILE";
                return {};
            }
            std::string path = args[0];
            return [saveScreenshot, path]() {
                // The first test keeps an empty saveScreenshot from being called, which would
                // throw; it is reported as a failed save instead.
                if (saveScreenshot && saveScreenshot(path)) return Outcome{};
                return Outcome{0, "cannot write the screenshot " + path};
            };
        },
        "screenshot FILE   save the current frame as a PNG");
    runner.registerCommand(
        "host",
        [&hostCalls](const Args& args, std::string& error) -> StepAction {
            if (args.size() != 1) {
                error = "expected host NAME";
                return {};
            }
            // Checking the name here rejects a misspelt call before any action exists for it.
            if (!hostCalls.has(args[0])) {
                error = "unknown host call \"" + args[0] + "\"";
                return {};
            }
            std::string name = args[0];
            const HostCalls* calls = &hostCalls;
            return [calls, name]() {
                if (calls->call(name)) return Outcome{};
                return Outcome{0, "unknown host call \"" + name + "\""};
            };
        },
        "host NAME         a call from the host into the game (e.g. skipLoading, cppExit)");
}

}  // namespace ov
