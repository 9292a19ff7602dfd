// SPDX-License-Identifier: MIT
#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks, and its URL-safe form without padding.

#include <string>
#include <string_view>

namespace ov {

/// Encodes bytes as Base64.
std::string base64Encode(std::string_view bytes);
/// Decodes Base64 into `out`; returns false (and leaves `out` empty) on any invalid input.
bool base64Decode(std::string_view text, std::string& out);
/// Encodes bytes with the URL-safe alphabet ("-" and "_" for "+" and "/") and no "=" padding.
std::string base64UrlEncode(std::string_view bytes);
/// Decodes the URL-safe form into `out`; false (and `out` empty) on a foreign character, a length that leaves one
/// character over, or unused bits that are not zero (so every byte string has exactly one text).
bool base64UrlDecode(std::string_view text, std::string& out);

}  // namespace ov
