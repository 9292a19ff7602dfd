// SPDX-License-Identifier: MIT
// Fuzzer for the save loader: decoding, JSON parsing and the shape check of each saved document.

#include "persistence/DataManager.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

void loadAndCheck(int index, const std::string& fileText) {
    rapidjson::Document doc;
    if (!DataManager::readSavedDocument(index, fileText, doc)) return;
    // A document that was accepted is saved and read back unchanged.
    const std::string json = DataManager::toCompactJson(doc);
    rapidjson::Document again;
    check(DataManager::readSavedDocument(index, StringUtil::encodeData(json.c_str()), again));
    check(DataManager::toCompactJson(again) == json);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ov::setLogSink([](const std::string&) {});
    return 0;
}

// The first byte picks the document (0 to 14); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int index = data[0] % DataManager::DOCUMENT_COUNT;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    loadAndCheck(index, rest);
    // The rest taken as the decoded JSON text too, encoded the way the game saves it.
    if (rest.find('\0') == std::string::npos) loadAndCheck(index, StringUtil::encodeData(rest.c_str()));
    return 0;
}
