// SPDX-License-Identifier: MIT
#include "persistence/PastedLevel.h"

#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"

#include <utility>

namespace {
struct State {
    bool active = false;
    std::string text;
};
// The state is created on the first call, so it is ready even for a caller that runs during static
// initialisation.
State& state() {
    static State s;
    return s;
}
}  // namespace

bool PastedLevel::isActive() { return state().active; }

const std::string& PastedLevel::text() { return state().text; }

std::string PastedLevel::fileBytes() {
    return state().active ? StringUtil::encodeData(state().text.c_str()) : std::string();
}

LevelCode::Fault PastedLevel::open(std::string_view code, std::string& error) {
    std::string text;
    // Decoding goes into a local text, and begin is reached only on success, so a refused code
    // leaves the level being played untouched.
    const LevelCode::Fault fault = LevelCode::decode(code, text, error);
    if (fault != LevelCode::Fault::NONE) {
        ov::logLine("Level code refused: %s", error.c_str());
        return fault;
    }
    begin(std::move(text));
    return fault;
}

void PastedLevel::begin(std::string text) {
    State& s = state();
    s.text = std::move(text);
    s.active = true;
}

void PastedLevel::end() {
    State& s = state();
    s.active = false;
    // text() does not look at the active flag, so the text has to be emptied for it to give ""
    // afterwards.
    s.text.clear();
}

std::string PastedLevel::refusal(const std::string& error) { return "No level opened: " + error; }
