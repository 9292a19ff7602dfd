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
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    std::string out;
    ASSERT_TRUE(ov::base64Decode(ov::base64Encode(bytes), out));
    EXPECT_EQ(out, bytes);
}

TEST(Base64, InvalidInputIsAFailureNotEmptySuccess) {
    const char* bad[] = {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm9\n", "Zg=a", "ab c"};
    for (const char* b : bad) {
        std::string out = "untouched";
        EXPECT_FALSE(ov::base64Decode(b, out)) << b;
        EXPECT_TRUE(out.empty()) << b;
    }
}
