// SPDX-License-Identifier: MIT
#pragma once
// Keyboard and gamepad focus on a screen or dialog: which of its buttons the arrow keys (the d-pad) have picked,
// the outline drawn round it, and Return / Space (the pad's A) pressing it.

#include "core/Ref.h"
#include "core/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace ov {
class Node;
enum class KeyCode : int;
}  // namespace ov

class FocusRing {
public:
    /// One thing the focus can rest on: the node outlined, and what pressing it does.
    struct Target {
        ov::Node* node = nullptr;
        std::function<void()> press;
    };
    /// Gives the targets as they stand at the moment of a key (buttons come, go and hide).
    using Targets = std::function<std::vector<Target>()>;
    enum class Move { Up, Down, Left, Right };

    /// Name of the outline node added to the focused node.
    static constexpr const char* kOutlineName = "focusRing";

    /// A ring over the targets `list` gives; `preferred` names the one focused first (the default action).
    /// With no name, or none of that name, the first target not named like a close button is the default.
    /// Return presses it; Space too when `spacePresses` (not on dialogs over play, where Space fires).
    explicit FocusRing(Targets list, std::string preferred = "", bool spacePresses = true);

    /// The buttons under `root` that a tap could press now (visible with every ancestor, enabled), top row first.
    static std::vector<Target> buttonsUnder(ov::Node* root);
    /// True for the keys that press the focused target: Return (also the pad's A) and Space.
    static bool isPress(ov::KeyCode code);
    /// The move an arrow key (a d-pad direction) makes; false for any other key.
    static bool moveFor(ov::KeyCode code, Move& out);
    /// Index of the point of `centres` nearest to centres[from] in direction `move` (a point straight that way
    /// beats a nearer one off to the side); `from` itself when no point lies that way.
    static size_t nearest(const std::vector<ov::Vec2>& centres, size_t from, Move move);

    /// A key went down: an arrow moves the focus (true). Any key marks keys as in use, so the outline shows.
    bool keyPressed(ov::KeyCode code);
    /// A key went up: Return (or Space, when it presses) presses the focused target (true).
    bool keyReleased(ov::KeyCode code);
    /// The node focused now (the default when nothing was picked yet, or the picked one has gone); nullptr when
    /// there is no target.
    ov::Node* focused();
    /// Draws the outline round the focused node when keys are in use (a dialog opened by a key shows it at once).
    void showOutline();

private:
    ov::Node* settle(std::vector<Target>& targets, size_t& index);
    void outline(ov::Node* node);

    Targets list_;
    std::string preferred_;
    bool spacePresses_;
    ov::RefPtr<ov::Node> focused_;   // the picked node; kept alive so that it is compared, never dangling
    ov::RefPtr<ov::Node> outlined_;  // the node that carries the outline now
};
