// SPDX-License-Identifier: MIT
#include "shell/RecordingHost.h"

// Keeps a log of host calls and answers them from a table of preset ints, with a set of missing
// methods that overrides any preset answer.
void RecordingHost::setMissing(const std::string& method, bool missing) {
    if (missing)
        missing_.insert(method);
    else
        missing_.erase(method);
}

int RecordingHost::count(const std::string& method) const {
    int n = 0;
    for (const HostCall& c : calls) n += c.method == method ? 1 : 0;
    return n;
}

HostAnswer RecordingHost::callStatic(const std::string& method, const std::string& signature,
                                     const std::vector<HostArg>& args) {
    // Recorded before the missing check, so count() includes calls that were refused.
    calls.push_back({method, signature, args});
    if (missing_.count(method)) return {};
    auto it = answers_.find(method);
    return {true, it == answers_.end() ? 0 : it->second};
}
