// SPDX-License-Identifier: MIT
#include "platform/HostCalls.h"

namespace ov {

void HostCalls::add(const std::string& name, Call call) {
    if (call)
        calls_[name] = std::move(call);
    else
        calls_.erase(name);
}

bool HostCalls::call(const std::string& name) const {
    auto it = calls_.find(name);
    if (it == calls_.end()) return false;
    Call c = it->second;  // the call may replace itself while it runs
    c();
    return true;
}

std::vector<std::string> HostCalls::names() const {
    std::vector<std::string> out;
    for (const auto& [name, call] : calls_) out.push_back(name);
    return out;
}

}  // namespace ov
