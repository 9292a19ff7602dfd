// SPDX-License-Identifier: MIT
#pragma once
// What the fuzzers share: a quiet log, a check that stops the run, and the packaged pictures some read as pages.

#include "core/Log.h"
#include "render/Texture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fuzz {

/// A broken promise of the code under test: stops the fuzzer with a crash it reports and keeps.
inline void check(bool ok) {
    if (!ok) __builtin_trap();
}

/// Silences the log: bad input is expected to log, and printing every line would slow the run down.
/// ORBVEIL_FUZZ_LOG=1 keeps it, to see what one input does.
inline void quietLog() {
    if (std::getenv("ORBVEIL_FUZZ_LOG")) return;
    ov::setLogSink([](const std::string&) {});
}

/// Whole file of the source tree (ORBVEIL_SOURCE_DIR), or "" when it is missing.
inline std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(ORBVEIL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A packaged picture under res/, decoded once and kept for the whole run; stops the fuzzer when it is missing.
inline ov::Texture* packagedTexture(const std::string& file) {
    ov::Texture* t = ov::Texture::createWithImageData(sourceFile("res/" + file), file);
    check(t != nullptr);
    t->retain();
    return t;
}

}  // namespace fuzz
