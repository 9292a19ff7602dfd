// SPDX-License-Identifier: MIT
#include "persistence/StringUtil.h"

#include "core/Base64.h"

#include <cstring>
#include <utility>

void StringUtil::swapPositions(std::string& text) {
    const std::size_t n = text.size();
    if (n <= 5) return;
    // Every even position of the first half trades places with the position half a text further on.
    // The two halves never overlap, so no position is in two pairs and a second pass restores the text.
    const std::size_t half = n / 2;
    for (std::size_t i = 0; i < half; i += 2) std::swap(text[i], text[i + half]);
}

std::string StringUtil::encodeData(const char* text) {
    if (text == nullptr || *text == '\0') return {};
    std::string encoded = ov::base64Encode(std::string_view(text, std::strlen(text)));
    swapPositions(encoded);
    return encoded;
}

std::string StringUtil::decodeData(std::string text) {
    if (text.empty()) return {};
    swapPositions(text);
    std::string bytes;
    if (!ov::base64Decode(text, bytes)) return {};
    return bytes;
}

std::vector<std::string> StringUtil::split(const char* text, const char* separator) {
    std::vector<std::string> pieces;
    if (text == nullptr || *text == '\0') return pieces;
    std::string rest(text);
    if (separator == nullptr || *separator == '\0') {
        pieces.push_back(std::move(rest));
        return pieces;
    }
    // The level files depend on these rules: a piece is never empty, a leading separator stops the
    // cutting, and whatever is left (separator included) becomes the last piece.
    const std::string sep(separator);
    std::size_t p = rest.find(sep);
    while (p != std::string::npos && p > 0) {
        pieces.push_back(rest.substr(0, p));
        rest.erase(0, p + 1);
        p = rest.find(sep);
    }
    if (!rest.empty()) pieces.push_back(std::move(rest));
    return pieces;
}
