// SPDX-License-Identifier: MIT
// Fuzzer for the desktop program's settings.json: any text gives sane values, and what is written back reads
// back the same, without a complaint.

#include "FuzzSupport.h"

#include "desktop/DesktopSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ov::DesktopSettings settings;
    settings.loadText(text);
    const ov::WindowPlacement w = settings.window();
    fuzz::check((w.width == 0 && w.height == 0) ||
                (w.width >= ov::DesktopSettings::kMinSide && w.width <= ov::DesktopSettings::kMaxSide &&
                 w.height >= ov::DesktopSettings::kMinSide && w.height <= ov::DesktopSettings::kMaxSide));
    fuzz::check(w.hasPosition || (w.x == 0 && w.y == 0));
    const bool reduceMotion = settings.reduceMotion();
    ov::DesktopSettings again;
    fuzz::check(again.loadText(settings.text()));
    fuzz::check(again.window() == w);
    fuzz::check(again.reduceMotion() == reduceMotion);
    return 0;
}
