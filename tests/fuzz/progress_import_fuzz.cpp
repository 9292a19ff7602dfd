// SPDX-License-Identifier: MIT
// Fuzzer for the progress importer's check of an exported JSON file, and the round trip of what it accepts.

#include "persistence/ProgressTransfer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    Progress p;
    std::string error;
    if (!ProgressTransfer::parse(json, p, error)) {
        // One message, naming what is wrong.
        check(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    // What was accepted exports to a file that imports to the same progress.
    const std::string written = ProgressTransfer::toJson(p);
    Progress again;
    check(ProgressTransfer::parse(written, again, error));
    check(ProgressTransfer::toJson(again) == written);
    return 0;
}
