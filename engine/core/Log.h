// SPDX-License-Identifier: MIT
#pragma once
// The engine's log: one line per message, to standard error or to a sink a test installs.

#include <functional>
#include <string>

namespace ov {

/// Receives every logged line (without its newline).
using LogSink = std::function<void(const std::string&)>;

/// Logs one line, printf style.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Replaces where log lines go; an empty sink restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace ov
