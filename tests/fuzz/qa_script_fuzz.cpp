// SPDX-License-Identifier: MIT
// Fuzzer for QA scripts: every line checked against the desktop program's and the game's commands.

#include "FuzzSupport.h"

#include "qa/ScreenCommands.h"

#include "desktop/ScriptCommands.h"
#include "platform/HostCalls.h"
#include "platform/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ov::HostCalls host;
    host.add("skipLoading", [] {});
    ov::ScriptRunner runner;
    // Screenshots are never taken: only the checking of the lines is fuzzed, nothing runs.
    ov::installStandardCommands(runner, host, [](const std::string&) { return false; });
    ScreenCommands::registerCommands(runner);
    runner.load(text, "fuzz.txt");
    return 0;
}
