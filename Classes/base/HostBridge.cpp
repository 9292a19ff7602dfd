// SPDX-License-Identifier: MIT
#include "base/HostBridge.h"
#include "base/GameWide.h"

namespace {

class AbsentHost : public HostBridge {
public:
    HostAnswer callStatic(const std::string&, const std::string&, const std::vector<HostArg>&) override { return {}; }
};

}  // namespace

// Main thread only, like every host call.
void HostBridge::install(HostBridge* host) { gameWide().host = host; }

HostBridge& HostBridge::current() {
    static AbsentHost absent;
    return gameWide().host ? *gameWide().host : absent;
}
