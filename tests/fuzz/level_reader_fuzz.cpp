// SPDX-License-Identifier: MIT
// Fuzzer for the level reader: decoding, the JSON or bare-grid reading and the cell table.

#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

void readAndCheck(const std::string& text, int shift) {
    const LevelData level = LevelData::parse(text, shift, "fuzz");
    check(level.lowestRow >= -1 && level.lowestRow < MAX_ROWS);
    std::vector<std::array<int, MAX_COLS>> rows(static_cast<std::size_t>(level.lowestRow + 1));
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int k = 0; k < MAX_COLS; ++k) {
            const LevelCell& c = level.cells[r][k];
            check(c.code >= 0 && c.code <= LevelData::MAX_CODE);
            const LevelCell expected = LevelData::cellForCode(c.code, shift);
            check(c.kind == expected.kind && c.candy == expected.candy && c.skull == expected.skull);
            check(!c.isBubble() || r <= level.lowestRow);
            if (r <= level.lowestRow) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = c.code;
        }
    // Whatever was read, written back in the editor's format, reads back to the same cells.
    const LevelData again = LevelData::parse(LevelData::formatText(level.shots.value_or(0), rows), shift, "fuzz");
    check(again.lowestRow == level.lowestRow);
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int k = 0; k < MAX_COLS; ++k) check(again.cells[r][k].code == level.cells[r][k].code);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ov::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int shift = size ? data[0] % 6 : 0;
    // As a level file (through the codec), and as an already decoded text, which reaches the grammar more often.
    readAndCheck(StringUtil::decodeData(input), shift);
    readAndCheck(input, shift);
    return 0;
}
