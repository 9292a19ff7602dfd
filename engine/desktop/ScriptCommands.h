// SPDX-License-Identifier: MIT
#pragma once
// The standard QA script commands: wait, tap, down, move, up, key, screenshot and host.

#include "platform/ScriptRunner.h"

#include <functional>
#include <string>

namespace ov {

class HostCalls;

/// Registers the standard commands on `runner`. Touches and keys go to the director; `screenshot` saves
/// the current frame through `saveScreenshot` (false = failure); `host NAME` runs a call of `hostCalls`.
void installStandardCommands(ScriptRunner& runner, const HostCalls& hostCalls,
                             std::function<bool(const std::string& path)> saveScreenshot);

}  // namespace ov
