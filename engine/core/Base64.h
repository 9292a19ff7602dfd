// SPDX-License-Identifier: MIT
#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks.

#include <string>
#include <string_view>

namespace ov {

/// Encodes bytes as Base64.
std::string base64Encode(std::string_view bytes);
/// Decodes Base64 into `out`; returns false (and leaves `out` empty) on any invalid input.
bool base64Decode(std::string_view text, std::string& out);

}  // namespace ov
