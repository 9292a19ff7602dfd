// SPDX-License-Identifier: MIT
// Fuzzer for the desktop host's --qa file: JSON checked whole, numbers brought into range, the clock offset.

#include "FuzzSupport.h"

#include "persistence/GameClock.h"
#include "shell/DesktopHost.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    GameClock::freezeAt(4102444800);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DesktopHost host;
    if (host.loadQaText(text, "fuzz.json")) {
        const DesktopHost::Settings& s = host.settings();
        fuzz::check(s.loadingTime >= 0);
        fuzz::check(s.clockOffset >= -GameClock::MAX_OFFSET && s.clockOffset <= GameClock::MAX_OFFSET);
        // The clock and the daily gift's sums on it stay far from wrapping.
        fuzz::check(GameClock::now() + 36000 > GameClock::now());
        (void)host.callStatic("getLoadingTime", "()I", {});
        (void)host.callStatic("getGiftCount", "()I", {});
    }
    GameClock::setOffset(0);
    return 0;
}
