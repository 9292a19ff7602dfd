// SPDX-License-Identifier: MIT
#include "persistence/StringUtil.h"

#include "core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text of n distinct characters, so that any exchange of positions shows.
std::string distinctText(std::size_t n) {
    // The characters run from 33 to 122 and repeat from position 90 on, so the text is distinct up
    // to n = 90; the swap test stays at 64 or below.
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += static_cast<char>(33 + i % 90);
    return t;
}

TEST(StringUtil, EmptyTextEncodesAndDecodesToEmpty) {
    EXPECT_EQ(StringUtil::encodeData(""), "");
    EXPECT_EQ(StringUtil::decodeData(""), "");
}

// One byte becomes four Base64 characters, too short for the swap to change anything.
TEST(StringUtil, ZeroIsStoredAsItsPlainBase64) {
    EXPECT_EQ(StringUtil::encodeData("0"), "MA==");
    EXPECT_EQ(StringUtil::decodeData("MA=="), "0");
}

TEST(StringUtil, RoundTripsAroundTheSwapThresholdAndForLongTexts) {
    // Base64 turns 1 to 3 bytes into 4 characters, 4 to 6 into 8, and 7 to 9 into 12, so the short
    // lengths lie on both sides of the swap threshold.
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 64u, 1000u, 100000u}) {
        std::string text;
        // Gives byte values 1 to 255 but no 0, because a NUL would end the text passed through
        // c_str. Long texts run through all 255 values.
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(1 + (i * 37) % 255);
        EXPECT_EQ(StringUtil::decodeData(StringUtil::encodeData(text.c_str())), text) << "length " << n;
    }
}

TEST(StringUtil, OnlyTextsOfFourBytesOrMoreAreSwapped) {
    struct Case {
        const char* text;
        bool plainBase64;
    };
    const Case cases[] = {{"a", true},     {"ab", true},        {"abc", true},
                          {"abcd", false}, {"abcdefgh", false}, {"{\"coins\":\"MA==\"}", false}};
    for (const Case& c : cases) {
        const std::string plain = ov::base64Encode(c.text);
        if (c.plainBase64)
            EXPECT_EQ(StringUtil::encodeData(c.text), plain) << c.text;
        else
            EXPECT_NE(StringUtil::encodeData(c.text), plain) << c.text;
    }
}

TEST(StringUtil, SwapDependsOnLengthOnlyAndIsItsOwnInverse) {
    for (std::size_t n = 0; n <= 64; ++n) {
        std::string a = distinctText(n);
        std::string b(n, 'x');
        // The letters may repeat, since b is compared by position and not searched.
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>('A' + (i * 7) % 26);
        std::string a1 = a, b1 = b;
        StringUtil::swapPositions(a1);
        StringUtil::swapPositions(b1);
        // Swapping starts at six characters. Base64 lengths are multiples of four, so 4 stays
        // plain and 8 is the first length changed.
        if (n <= 5)
            EXPECT_EQ(a1, a) << "length " << n;
        else
            EXPECT_NE(a1, a) << "length " << n;
        // The same exchange of positions happens whatever the characters are.
        for (std::size_t i = 0; i < n; ++i) {
            // All characters of a differ, so searching for a1[i] gives the position it came from,
            // and b must have moved the same way.
            std::size_t from = a.find(a1[i]);
            EXPECT_EQ(b1[i], b[from]) << "length " << n << " position " << i;
        }
        // A second swap restores the text, which lets decoding use the same function as encoding.
        StringUtil::swapPositions(a1);
        EXPECT_EQ(a1, a) << "length " << n;
    }
}

TEST(StringUtil, InvalidBase64DecodesToEmpty) {
    for (const char* bad : {"!", "MA=", "M===", "****", "********", "MA==MA==MA==", "abc def ", "\xff\xfe\xfd\xfc"})
        EXPECT_EQ(StringUtil::decodeData(bad), "") << bad;
}

TEST(StringUtil, DecodedBytesMayHoldNul) {
    // The length is given because the text would otherwise end at the first NUL, as "a".
    const std::string bytes("a\0b\0c\0d", 7);
    std::string encoded = ov::base64Encode(bytes);
    // Encoding and then swapping by hand builds the stored form without passing the bytes as a C
    // string.
    StringUtil::swapPositions(encoded);
    EXPECT_EQ(StringUtil::decodeData(encoded), bytes);
}

TEST(StringUtil, DecodeLeavesTheCallersStringAlone) {
    const std::string encoded = StringUtil::encodeData("hello world");
    const std::string copy = encoded;  // NOLINT(performance-unnecessary-copy-initialization): the test compares with it
    // The result is dropped on purpose: decoding has to undo the swap, and must do so on its own
    // copy.
    StringUtil::decodeData(encoded);
    EXPECT_EQ(encoded, copy);
}

TEST(StringUtil, SplitFollowsTheGamesRules) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    // Once the remaining text begins with the separator, it is kept whole as the last piece:
    // "a,,b,c" gives "a", then ",b,c". A single separator at the end adds no empty piece.
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,b,c,", ",", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {",a,b", ",", {",a,b"}},
        {"a,,b,c", ",", {"a", ",b,c"}},
        {",", ",", {","}},
        {"1,2\n3,4\n", "\n", {"1,2", "3,4"}},
        {"1\n\n2\n3", "\n", {"1", "\n2\n3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::split(c.text, c.separator), c.pieces) << '"' << c.text << '"';
}

}  // namespace
