// SPDX-License-Identifier: MIT
#include "core/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, KnownVectorsRoundTrip) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ov::base64Encode(c.plain), c.encoded);
        std::string out;
        ASSERT_TRUE(ov::base64Decode(c.encoded, out)) << c.encoded;
        EXPECT_EQ(out, c.plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::string bytes;
    // Includes the zero byte, so the length must come from the string and not from a terminator.
    // 256 bytes leave one over after groups of three, so the text ends in two padding signs.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    std::string out;
    ASSERT_TRUE(ov::base64Decode(ov::base64Encode(bytes), out));
    EXPECT_EQ(out, bytes);
}

TEST(Base64, InvalidInputIsAFailureNotEmptySuccess) {
    const char* bad[] = {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm9\n", "Zg=a", "ab c"};
    for (const char* b : bad) {
        // Starts non-empty so that the check below proves a failed decode clears the output.
        std::string out = "untouched";
        EXPECT_FALSE(ov::base64Decode(b, out)) << b;
        EXPECT_TRUE(out.empty()) << b;
    }
}

TEST(Base64Url, KnownVectorsUseTheUrlAlphabetWithoutPadding) {
    struct Case {
        std::string plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg"},
                          {"fo", "Zm8"},
                          {"foo", "Zm9v"},
                          {"foobar", "Zm9vYmFy"},
                          {"\xfb\xff", "-_8"},
                          {"\xfb\xef\xbe", "----"},
                          {"\xff\xff\xff", "____"},
                          {std::string("\0\0", 2), "AAA"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ov::base64UrlEncode(c.plain), c.encoded);
        std::string out;
        ASSERT_TRUE(ov::base64UrlDecode(c.encoded, out)) << c.encoded;
        EXPECT_EQ(out, c.plain);
    }
}

TEST(Base64Url, EveryByteAtEveryOffsetRoundTrips) {
    // Three lengths, so each byte value lands in each of the three places of a group and at the very end.
    for (std::size_t lead = 0; lead < 3; ++lead) {
        std::string bytes(lead, 'x');
        for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
        std::string out;
        ASSERT_TRUE(ov::base64UrlDecode(ov::base64UrlEncode(bytes), out)) << lead;
        EXPECT_EQ(out, bytes);
    }
}

TEST(Base64Url, ForeignTextIsAFailureNotEmptySuccess) {
    const char* bad[] = {
        "Z",       // one character over: not even one byte
        "Zm9vY",   // the same after a whole group
        "Zh",      // "f" with an unused bit set: a second text for the same byte
        "Zm9",     // "fo" with an unused bit set
        "Zg==",    // padding is not part of the URL form
        "Zm+v",    // the standard alphabet's "+"
        "Zm/v",    // and its "/"
        "Zm9 v",   // a space
        "Zm9v\n",  // a line break
    };
    for (const char* b : bad) {
        std::string out = "untouched";
        EXPECT_FALSE(ov::base64UrlDecode(b, out)) << b;
        EXPECT_TRUE(out.empty()) << b;
    }
}
