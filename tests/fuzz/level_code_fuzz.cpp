// SPDX-License-Identifier: MIT
// Fuzzer for the level code reader, and for the writer on what it accepts: a code opens to its text, and any one
// character changed or cut off is refused.

#include "persistence/LevelCode.h"
#include "persistence/LevelData.h"

#include "core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A refusal is one line that says something.
void checkMessage(LevelCode::Fault fault, const std::string& text, const std::string& error) {
    check(fault != LevelCode::Fault::NONE);
    check(text.empty() && !error.empty() && error.find('\n') == std::string::npos);
}

// What was accepted is a playable level, and the writer's own code of it opens to the same text.
void checkAccepted(const std::string& text) {
    check(!text.empty() && text.size() <= LevelCode::MAX_TEXT && LevelData::problemOf(text).empty());
    std::string error, again;
    const std::string code = LevelCode::encode(text, error);
    check(!code.empty() && code.size() <= LevelCode::MAX_LENGTH);
    check(LevelCode::decode(code, again, error) == LevelCode::Fault::NONE && again == text);
}

void readCode(const std::string& code) {
    std::string text, error;
    const LevelCode::Fault fault = LevelCode::decode(code, text, error);
    if (fault == LevelCode::Fault::NONE)
        checkAccepted(text);
    else
        checkMessage(fault, text, error);
}

// The input as a level text: when the writer takes it, one changed character and one cut are refused.
void writeText(const std::string& input, uint8_t choice) {
    std::string error;
    const std::string code = LevelCode::encode(input, error);
    if (code.empty()) {
        check(!error.empty());
        return;
    }
    std::string text;
    check(LevelCode::decode(code, text, error) == LevelCode::Fault::NONE && text == input);
    const std::size_t body = code.size() - LevelCode::MARK.size();
    const std::size_t at = LevelCode::MARK.size() + choice % body;
    std::string changed = code;
    changed[at] = changed[at] == '_' ? '-' : '_';
    check(LevelCode::decode(changed, text, error) == LevelCode::Fault::DAMAGED);
    check(LevelCode::decode(code.substr(0, at), text, error) == LevelCode::Fault::CUT_SHORT);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ov::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    readCode(input);
    // Behind the mark the reader's checks are reached at once; without it only the first would be.
    readCode(std::string(LevelCode::MARK) + input);
    writeText(input, size ? data[size - 1] : 0);
    return 0;
}
