// SPDX-License-Identifier: MIT
#include "core/Base64.h"

#include <array>
#include <cstdint>

namespace ov {
namespace {
// Turns bytes into base64 text and back, in a padded form with the standard alphabet and an
// unpadded form with the URL alphabet. The encoders index an alphabet by six-bit values, and the
// decoders look characters up in reverse tables built at compile time. Both decoders clear `out`
// first and fill it only once the whole text has passed, so a failure leaves it empty and `text`
// must not be a view into `out`.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Characters outside the alphabet map to -1, which the decoders refuse. That includes '=', so
// padded text fails in the URL form.
constexpr std::array<int, 256> makeReverse(const char* alphabet) {
    std::array<int, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(alphabet[i])] = i;
    return r;
}
constexpr auto kReverse = makeReverse(kAlphabet);
constexpr auto kUrlReverse = makeReverse(kUrlAlphabet);
}  // namespace

std::string base64UrlEncode(std::string_view bytes) {
    std::string out;
    // Rounds up to the exact length: 1 byte gives 2 characters, 2 give 3 and 3 give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t bits = 0;
    int held = 0;  // bits of `bits` not yet written
    for (const char c : bytes) {
        // Written bits are never masked off; they drift out at the top. At most 12 bits are
        // pending at once, so none still needed is lost.
        bits = (bits << 8) | uint8_t(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kUrlAlphabet[(bits >> held) & 63];
        }
    }
    // The last bits are filled with zeros on the right: the single byte 0xFF leaves 11, which
    // becomes 110000 or 48, so the text is "_w".
    if (held > 0) out += kUrlAlphabet[(bits << (6 - held)) & 63];
    return out;
}

bool base64UrlDecode(std::string_view text, std::string& out) {
    out.clear();
    // One character beyond full groups of four carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    std::string result;
    result.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int d = kUrlReverse[static_cast<unsigned char>(c)];
        if (d < 0) return false;
        bits = (bits << 6) | uint32_t(d);
        held += 6;
        if (held >= 8) {
            held -= 8;
            result += char((bits >> held) & 0xFF);
        }
    }
    // What is left over fills the last character only; a non-zero rest would be a second text for the same bytes.
    if ((bits & ((1u << held) - 1)) != 0) return false;
    // "_w" gets here with four zero bits over and yields 0xFF; "_x" leaves a 1 there and is
    // refused.
    out = std::move(result);
    return true;
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v =
            (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The byte sits where the first of three would, so the same shifts apply: 0xFF gives
        // "/w==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool base64Decode(std::string_view text, std::string& out) {
    out.clear();
    // An empty text passes, skips the loop and succeeds with empty output.
    if (text.size() % 4 != 0) return false;
    std::string result;
    result.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only in the last group, only in its last two places, and nothing after it.
                if (!last || k < 2) return false;
                ++pad;
                // The shift keeps the group 24 bits wide, so the bytes below stand at the same
                // places with or without padding.
                v <<= 6;
                continue;
            }
            // Refuses a character after padding, as in "AA=A".
            if (pad > 0) return false;
            int d = kReverse[static_cast<unsigned char>(c)];
            if (d < 0) return false;
            v = (v << 6) | uint32_t(d);
        }
        result += char((v >> 16) & 0xFF);
        // Each '=' stands for one byte less: one leaves two bytes in the group, two leave one.
        if (pad < 2) result += char((v >> 8) & 0xFF);
        if (pad < 1) result += char(v & 0xFF);
    }
    out = std::move(result);
    return true;
}

}  // namespace ov
