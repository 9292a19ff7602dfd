// SPDX-License-Identifier: MIT
#pragma once
// The standard QA script commands: wait, tap, down, move, up, key, pad, stick, screenshot and host.

#include "platform/ScriptRunner.h"

#include <functional>
#include <string>

namespace ov {

class GamepadKeys;
class HostCalls;
enum class KeyCode : int;

/// Registers the standard commands on `runner`. Touches and keys go to the director; `screenshot` saves
/// the current frame through `saveScreenshot` (false = failure); `host NAME` runs a call of `hostCalls`;
/// `pad` and `stick` drive `gamepad` (when null they check their arguments and do nothing); `frame W H` gives
/// the drawing surface a new size through `resizeFrame` (its error text, empty on success; none: an error).
void installStandardCommands(ScriptRunner& runner, const HostCalls& hostCalls,
                             const std::function<bool(const std::string& path)>& saveScreenshot,
                             GamepadKeys* gamepad = nullptr,
                             const std::function<std::string(int width, int height)>& resizeFrame = {});

/// The key of a script key name ("back", "left", "pageup", "wheelup"...); KeyCode::None for an unknown name.
KeyCode keyCodeFromName(const std::string& name);
/// Every key name the script takes, separated by "|".
std::string keyNames();

}  // namespace ov
