// SPDX-License-Identifier: MIT
#pragma once
// Named calls from the host into the game (on desktop: the QA script's `host NAME`), filled by the game.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ov {

class HostCalls {
public:
    using Call = std::function<void()>;
    /// Registers (or replaces) the call under `name`; an empty call removes it.
    void add(const std::string& name, Call call);
    /// True when a call is registered under `name`.
    bool has(const std::string& name) const { return calls_.count(name) != 0; }
    /// Runs the call under `name`; false when there is none.
    bool call(const std::string& name) const;
    /// Registered names, sorted.
    std::vector<std::string> names() const;

private:
    std::map<std::string, Call> calls_;
};

}  // namespace ov
