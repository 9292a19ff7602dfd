// SPDX-License-Identifier: MIT
#include "desktop/ScriptCommands.h"

#include "input/GamepadKeys.h"
#include "platform/HostCalls.h"
#include "scene/Director.h"

#include <cmath>

namespace ov {
namespace {
using Args = ScriptRunner::Args;
using StepAction = ScriptRunner::Action;
using Outcome = ScriptRunner::Outcome;

// Turns the commands of a QA script into input for the running game. Each command works in two
// steps: its handler checks the arguments and returns an action, and nothing reaches the game
// until that action is run. A handler that refuses its arguments fills `error` and returns an
// empty action. An action answers with an Outcome: a number of frames to wait and an error text,
// empty on success. Touches and keys go to the Director, pad and stick to the gamepad, while
// frame, screenshot and host use what the installer was given.
bool point(const Args& args, Vec2& out, std::string& error, const char* usage) {
    if (args.size() != 2 || !ScriptRunner::parseNumber(args[0], out.x) || !ScriptRunner::parseNumber(args[1], out.y)) {
        error = std::string("expected ") + usage;
        return false;
    }
    return true;
}

// Builds the handler shared by tap, down, move and up, which differ only in what `send` does with
// the point. `usage` is captured as a bare pointer, so it must outlive the handler; the string
// literals passed below do.
ScriptRunner::Handler touchCommand(const char* usage, const std::function<void(Vec2)>& send) {
    return [usage, send](const Args& args, std::string& error) -> StepAction {
        Vec2 p;
        if (!point(args, p, error, usage)) return {};
        // The point is captured by value, because `p` is gone once the handler returns.
        return [send, p]() {
            send(p);
            return Outcome{};
        };
    };
}

// Every scripted touch goes out with the same 0, so the down, move and up commands act on one
// touch rather than several at once.
void touch(TouchPhase phase, Vec2 p) { Director::instance().handleTouch(phase, 0, p); }

// Every key the game reads, by the name a script gives it.
struct NamedKey {
    const char* name;
    KeyCode code;
};
// Lookup and the help text both read this table, so a new row is at once accepted and listed.
// KeyCode::None must stay out of it, since keyCodeFromName() returns that for a name it does not
// find.
constexpr NamedKey kKeys[] = {
    {"back", KeyCode::Back},
    {"return", KeyCode::Return},
    {"menu", KeyCode::Menu},
    {"space", KeyCode::Space},
    {"tab", KeyCode::Tab},
    {"shift", KeyCode::Shift},
    {"s", KeyCode::S},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"pageup", KeyCode::PageUp},
    {"pagedown", KeyCode::PageDown},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"wheelup", KeyCode::WheelUp},
    {"wheeldown", KeyCode::WheelDown},
};

// "NAME" presses and releases; "NAME down" / "NAME up" only press or only release (to hold Shift, say).
enum class Stroke { Both, Down, Up };
// Reads the optional word after the name; args[0] is left for the caller to check. "shift" gives
// Both, "shift down" gives Down, and "shift sideways" or a third word gives false with `out`
// untouched.
bool stroke(const Args& args, Stroke& out) {
    if (args.size() == 1)
        out = Stroke::Both;
    else if (args.size() == 2 && args[1] == "down")
        out = Stroke::Down;
    else if (args.size() == 2 && args[1] == "up")
        out = Stroke::Up;
    else
        return false;
    return true;
}
}  // namespace

// The match is exact, capitals included: "pageup" is found, "PageUp" gives KeyCode::None.
KeyCode keyCodeFromName(const std::string& name) {
    for (const NamedKey& k : kKeys)
        if (name == k.name) return k.code;
    return KeyCode::None;
}

std::string keyNames() {
    std::string names;
    // The separator goes before each name but the first, giving "back|return|menu" and so on in
    // table order.
    for (const NamedKey& k : kKeys) names += (names.empty() ? "" : "|") + std::string(k.name);
    return names;
}

// The std::function arguments are copied into the handlers, but `hostCalls` and `gamepad` are held
// by address and must outlive every handler and action made here.
void installStandardCommands(ScriptRunner& runner, const HostCalls& hostCalls,
                             const std::function<bool(const std::string& path)>& saveScreenshot, GamepadKeys* gamepad,
                             const std::function<std::string(int width, int height)>& resizeFrame) {
    runner.registerCommand(
        "frame",
        [resizeFrame](const Args& args, std::string& error) -> StepAction {
            int w = 0, h = 0;
            // The argument count is tested first, so args[0] and args[1] are read only when both
            // exist. The lower bound is checked here: "frame 0 600" is refused.
            if (args.size() != 2 || !ScriptRunner::parseCount(args[0], w, 8192) ||
                !ScriptRunner::parseCount(args[1], h, 8192) || w < 1 || h < 1) {
                error = "expected frame WIDTH HEIGHT (pixels, 1 to 8192 each)";
                return {};
            }
            return [resizeFrame, w, h]() {
                // A missing callback is reported when the step runs, not when it is parsed, so the
                // same script still passes its argument check in a program that cannot resize.
                if (!resizeFrame) return Outcome{0, "this program cannot change its frame's size"};
                return Outcome{0, resizeFrame(w, h)};
            };
        },
        "frame W H         give the drawing surface W x H pixels (headless runs), as a resized window would");
    runner.registerCommand(
        "wait",
        [](const Args& args, std::string& error) -> StepAction {
            int n = 0;
            if (args.size() != 1 || !ScriptRunner::parseCount(args[0], n)) {
                error = "expected wait N (a whole number of frames)";
                return {};
            }
            // The wait is only a number handed back in the Outcome: "wait 30" returns 30 and does
            // not block here.
            return [n]() { return Outcome{n, {}}; };
        },
        "wait N            run N frames before the next line");
    runner.registerCommand("tap",
                           touchCommand("tap X Y",
                                        [](Vec2 p) {
                                            // Both phases are sent within one action, so no frame
                                            // runs between them. A press that must last needs
                                            // down, wait and up.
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
            Stroke how = Stroke::Both;
            // Without arguments the code is None, which keeps args[0] from being read and leads to
            // the error below.
            const KeyCode code = args.empty() ? KeyCode::None : keyCodeFromName(args[0]);
            if (code == KeyCode::None || !stroke(args, how)) {
                error = "expected key NAME [down|up], NAME one of " + keyNames();
                return {};
            }
            return [code, how]() {
                // Both passes the two tests, so the press goes out before the release. Down passes
                // only the first and Up only the second; after "key shift down" the key stays
                // pressed until a later "key shift up".
                if (how != Stroke::Up) Director::instance().handleKey(code, true);
                if (how != Stroke::Down) Director::instance().handleKey(code, false);
                return Outcome{};
            };
        },
        "key NAME [down|up]  press and release a key, or only press or release it (back is Escape, code 6;\n"
        "                    return is code 10): " +
            keyNames());
    runner.registerCommand(
        "pad",
        [gamepad](const Args& args, std::string& error) -> StepAction {
            Stroke how = Stroke::Both;
            PadButton button = PadButton::Count;
            // The order of the tests matters: args[0] may be read only once the list is known not
            // to be empty.
            if (args.empty() || !GamepadKeys::buttonFromName(args[0], button) || !stroke(args, how)) {
                error = "expected pad BUTTON [down|up], BUTTON one of " + GamepadKeys::buttonNames();
                return {};
            }
            return [gamepad, button, how]() {
                // The null test sits in the action, so a script with pad lines is still checked
                // for mistakes when there is no gamepad to drive.
                if (gamepad && how != Stroke::Up) gamepad->button(button, true);
                if (gamepad && how != Stroke::Down) gamepad->button(button, false);
                return Outcome{};
            };
        },
        "pad BUTTON [down|up]  press and release a gamepad button, or only press or release it:\n"
        "                    " +
            GamepadKeys::buttonNames());
    runner.registerCommand(
        "stick",
        [gamepad](const Args& args, std::string& error) -> StepAction {
            Vec2 p;
            if (!point(args, p, error, "stick X Y (each -1 to 1, y up)")) return {};
            // The ends are allowed: "stick 1 -1" passes, "stick 1.5 0" is refused rather than
            // clamped.
            if (std::fabs(p.x) > 1 || std::fabs(p.y) > 1) {
                error = "expected stick X Y with each of X and Y from -1 to 1";
                return {};
            }
            return [gamepad, p]() {
                if (gamepad) gamepad->stick(p.x, p.y);
                return Outcome{};
            };
        },
        "stick X Y         hold the gamepad's left stick at X Y (-1 to 1, y up) until the next stick line");
    runner.registerCommand(
        "screenshot",
        [saveScreenshot](const Args& args, std::string& error) -> StepAction {
            if (args.size() != 1) {
                error = "expected screenshot FILE";
                return {};
            }
            const std::string& path = args[0];
            // Capturing `path` by value copies the string, although it is a reference here, so the
            // action does not depend on `args` still being there.
            return [saveScreenshot, path]() {
                // A missing callback and a failed save give the same error text.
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
            // Checking the name here lets a misspelt call fail with its arguments, before any
            // action exists to run.
            if (!hostCalls.has(args[0])) {
                error = "unknown host call \"" + args[0] + "\"";
                return {};
            }
            const std::string& name = args[0];
            // The pointer lets the action copy an address instead of the whole HostCalls object.
            const HostCalls* calls = &hostCalls;
            return [calls, name]() {
                // The result is checked again, as the call is made by name only when the action
                // runs.
                if (calls->call(name)) return Outcome{};
                return Outcome{0, "unknown host call \"" + name + "\""};
            };
        },
        "host NAME         a call from the host into the game (e.g. skipLoading, cppExit)");
}

}  // namespace ov
