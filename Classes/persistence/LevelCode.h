// SPDX-License-Identifier: MIT
#pragma once
// A level passed on as a short text: its level text compressed, checksummed, versioned and written URL-safe.

#include <cstddef>
#include <string>
#include <string_view>

/// Static writing and reading of level codes ("ov-" and URL-safe Base64 of a framed, compressed level text).
class LevelCode {
public:
    LevelCode() = delete;

    /// The layout of the code's bytes written now; a reader refuses a code of a later one as newer.
    static constexpr int VERSION = 1;
    /// What every level code starts with.
    static constexpr std::string_view MARK = "ov-";
    /// The longest level text a code carries (a full field of 100 rows needs about 3,300 bytes).
    static constexpr std::size_t MAX_TEXT = 16384;
    /// The longest code the reader looks at: the code of any text up to MAX_TEXT bytes is shorter.
    static constexpr std::size_t MAX_LENGTH = 22000;

    /// What is wrong with a code, as the one message says it.
    enum class Fault { NONE, NOT_A_CODE, CUT_SHORT, DAMAGED, NEWER_VERSION, UNPLAYABLE };

    /// The code of a decoded level text; "" with `error` when the text is no playable level or is too long.
    static std::string encode(const std::string& levelText, std::string& error);
    /// Reads a code (spaces and line breaks around it are ignored) back into its level text, checked as a level file
    /// is; Fault::NONE with `levelText`, or the fault with one message in `error` (and `levelText` empty).
    static Fault decode(std::string_view code, std::string& levelText, std::string& error);
};
