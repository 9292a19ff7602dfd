// SPDX-License-Identifier: MIT
// Fuzzer for the replay reader: the check line, every line's checks, and the text round trip of what it accepts.

#include "replay/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

void readAndCheck(const std::string& text) {
    Replay r;
    std::string error;
    if (!Replay::parse(text, r, error)) {
        check(!error.empty() && error.find('\n') == std::string::npos);
        return;
    }
    // What was accepted writes a file that reads back to the same text.
    const std::string written = r.toText();
    Replay again;
    check(Replay::parse(written, again, error));
    check(again.toText() == written);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAndCheck(text);
    // Most inputs fail the check line at once; sealed with a right one, they reach every other check.
    const size_t at = text.rfind("check ");
    const std::string body = at == std::string::npos ? text : text.substr(0, at);
    char seal[32];
    std::snprintf(seal, sizeof seal, "check %08x\n", Replay::crc(body));
    readAndCheck(body + seal);
    return 0;
}
