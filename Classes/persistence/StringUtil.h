// SPDX-License-Identifier: MIT
#pragma once
// The game's text codec (Base64 plus a position swap) and the splitting of texts into pieces.

#include <string>
#include <vector>

/// Stateless text operations shared by the level files, the saved progress and the score.
class StringUtil {
public:
    /// Base64 of the text up to its NUL, then the position swap; "" gives "".
    static std::string encodeData(const char* text);
    /// Undoes encodeData; returns "" for empty or invalid input. The result may hold any bytes.
    static std::string decodeData(std::string text);
    /// Cuts a text into its non-empty pieces at a one-character separator (see the rules in the source).
    static std::vector<std::string> split(const char* text, const char* separator);
    /// The position swap itself: depends only on the length, leaves texts of 5 characters or fewer alone, is its own inverse.
    static void swapPositions(std::string& text);
};
