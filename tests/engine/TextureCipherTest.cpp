// SPDX-License-Identifier: MIT
// The encrypted texture container and its XXTEA cipher.
#include "render/TextureCipher.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Encrypts strings into the texture container and checks that decryption gives them back or
// refuses damaged input. The container is a header, which includes the true length, and a payload
// of whole 4-byte words. Most tests pass their key in; the last one changes the key shared by the
// process.
const TextureKey kKey{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u};

TEST(TextureCipher, RoundTripsEveryLengthAroundTheWordBoundaries) {
    for (std::size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 13u, 64u, 1001u}) {
        std::string plain;
        for (std::size_t i = 0; i < n; ++i) plain.push_back(static_cast<char>(i * 37 + 11));
        std::string box = encryptTexture(plain, kKey);
        EXPECT_TRUE(isEncryptedTexture(box)) << n;
        // The payload is rounded up to whole words with a minimum of two, the least XXTEA can work
        // on: 1 byte takes 8, 9 take 12, 13 take 16.
        EXPECT_EQ(box.size(), kTextureHeaderSize + std::max<std::size_t>(8, (n + 3) / 4 * 4)) << n;
        // Very short texts could turn up by chance, and an empty one is found in any string.
        if (n >= 8) {
            EXPECT_EQ(box.find(plain), std::string::npos) << n;  // the payload is not left readable
        }
        std::string back;
        ASSERT_TRUE(decryptTexture(box, kKey, back)) << n;
        EXPECT_EQ(back, plain) << n;
    }
}

TEST(TextureCipher, WrongKeyGivesOtherBytes) {
    std::string plain = "\x89PNG\r\n\x1a\n and some more bytes of a picture";
    std::string box = encryptTexture(plain, kKey);
    TextureKey other = kKey;
    other[3] ^= 1;
    std::string back;
    // Success means the container is well formed, not that the key was right; a wrong key shows
    // only in the bytes.
    ASSERT_TRUE(decryptTexture(box, other, back));
    EXPECT_NE(back, plain);
}

TEST(TextureCipher, RejectsMalformedContainers) {
    std::string good = encryptTexture("twenty bytes of data", kKey);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badVersion = good;
    badVersion[4] = 9;
    std::string longer = good;
    longer[8] = 100;  // claims more than the payload holds
    // Dropping 4 bytes leaves whole words, so only the stored length of 20 against 16 gives it
    // away; dropping 1 leaves 19, which is not a multiple of 4.
    const Case cases[] = {
        {"empty", ""},
        {"magic only", "OVTX"},
        {"truncated payload", good.substr(0, good.size() - 4)},
        {"odd payload", good.substr(0, good.size() - 1)},
        {"unknown version", badVersion},
        {"length beyond payload", longer},
        {"plain PNG", "\x89PNG\r\n\x1a\nxxxxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that a failure clears the output instead of leaving old data
        // in it.
        std::string out = "stale";
        EXPECT_FALSE(decryptTexture(c.bytes, kKey, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

TEST(TextureCipher, SetTextureKeyReplacesTheKeyInUse) {
    TextureKey before = textureKey();
    setTextureKey(1, 2, 3, 4);
    EXPECT_EQ(textureKey(), (TextureKey{1, 2, 3, 4}));
    // Puts the earlier key back, as it is shared with whatever runs later in the process.
    setTextureKey(before[0], before[1], before[2], before[3]);
}

}  // namespace
}  // namespace ov
