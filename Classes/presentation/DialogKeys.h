// SPDX-License-Identifier: MIT
#pragma once
// Keys on the game's dialogs: a dialog takes every key while it is the top-most one, and the back key
// (Escape, Backspace, the Android back button, a gamepad's B or Start) does what its close button does; the
// arrows move the focus over its buttons and Return (a gamepad's A) presses the focused one.

#include <functional>
#include <string>

namespace ov {
class Node;
enum class KeyCode : int;
}  // namespace ov

class DialogKeys {
public:
    /// True for the keys that mean "back": Back (Escape, Backspace, Android back, gamepad B) and Menu (Start).
    static bool isBack(ov::KeyCode code);
    /// How many dialogs taking the keys are on screen now (a pop-up, a hint, the shop, the result).
    static int openCount();
    /// Keeps every key from what lies under `dialog` while the dialog is on screen; a back key released runs
    /// `onBack` (when given), the arrows and Return work its buttons, the one named `preferred` focused
    /// first. The listener goes with the node.
    static void closeOnBack(ov::Node* dialog, std::function<void()> onBack, const std::string& preferred = "");
    /// The same for a hint that any touch dismisses: any key released runs `onKey`, and is used up.
    static void closeOnAnyKey(ov::Node* hint, std::function<void()> onKey);

private:
    static void listen(ov::Node* node, std::function<void()> action, bool anyKey, const std::string& preferred = "");
};
