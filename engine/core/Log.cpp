// SPDX-License-Identifier: MIT
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace ov {
namespace {
// The log is the one process-wide facility besides the director: host threads may log too.
std::mutex& logMutex() {
    // Both statics are built on first use, so logging works even while other files' globals are
    // still being initialised.
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // A va_list can be walked only once, so the measuring pass uses this copy and the formatting
    // pass uses args.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    LogSink sink;
    {
        // The sink is copied under the lock but called after it is freed, so a sink may itself log
        // or call setLogSink without deadlocking.
        std::lock_guard<std::mutex> lock(logMutex());
        sink = currentSink();
    }
    if (sink)
        sink(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

}  // namespace ov
