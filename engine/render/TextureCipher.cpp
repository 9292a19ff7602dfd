// SPDX-License-Identifier: MIT
#include "render/TextureCipher.h"

#include <cstring>
#include <vector>

#ifndef ORBVEIL_TEXTURE_KEY
// Packs texture bytes into the encrypted container and opens it again. Bytes become little endian
// words, are enciphered or deciphered in place, and come back cut to the length the header
// records. Both directions work from the key they are passed, not from the stored one. decipher
// undoes encipher only while both keep the same round count, sum sequence and key choice, so a
// change to one needs its mirror in the other.
#define ORBVEIL_TEXTURE_KEY 0x5a1c93e7, 0x0b7f4d21, 0xc3e8a956, 0x71d20f4b
#endif

namespace ov {
namespace {

constexpr char kMagic[4] = {'O', 'V', 'T', 'X'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kDelta = 0x9e3779b9u;

// Built on first use, so a key set during another file's static initialisation is not overwritten
// by the default later.
TextureKey& currentKey() {
    static TextureKey key{ORBVEIL_TEXTURE_KEY};
    return key;
}

uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, unsigned p, unsigned e, const TextureKey& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// XXTEA over n >= 2 words.
void encipher(uint32_t* v, unsigned n, const TextureKey& k) {
    // Short inputs get more rounds: 2 words give 6 + 26 = 32, while 53 words or more give 6.
    unsigned rounds = 6 + 52 / n;
    uint32_t sum = 0, z = v[n - 1], y;
    while (rounds-- > 0) {
        sum += kDelta;
        unsigned e = (sum >> 2) & 3;
        unsigned p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mix(y, z, sum, p, e, k);
        }
        // The last word's right-hand neighbour wraps round to v[0], which this round has already
        // changed.
        y = v[0];
        z = v[n - 1] += mix(y, z, sum, p, e, k);
    }
}

void decipher(uint32_t* v, unsigned n, const TextureKey& k) {
    unsigned rounds = 6 + 52 / n;
    // Starts at the sum encipher ended with (both wrap at 32 bits) and runs backwards, last word
    // first, so each mix sees the same neighbours as before.
    uint32_t sum = rounds * kDelta, y = v[0], z;
    while (rounds-- > 0) {
        unsigned e = (sum >> 2) & 3;
        unsigned p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mix(y, z, sum, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mix(y, z, sum, p, e, k);
        sum -= kDelta;
    }
}

void putU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The top byte is widened first because shifting it as an int could reach the sign bit.
uint32_t getU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// `words` must cover all the bytes, since the loop does not check; bytes left over in the last
// word stay zero.
std::vector<uint32_t> toWords(std::string_view bytes, std::size_t words) {
    std::vector<uint32_t> v(words, 0);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) v[i / 4] |= uint32_t(p[i]) << (8 * (i % 4));
    return v;
}

}  // namespace

void setTextureKey(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { currentKey() = {a, b, c, d}; }

TextureKey textureKey() { return currentKey(); }

bool isEncryptedTexture(std::string_view bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

std::string encryptTexture(std::string_view plain, const TextureKey& key) {
    // 9 bytes take 3 words; 5 bytes, or none, take the cipher's minimum of 2.
    std::size_t words = std::max<std::size_t>(2, (plain.size() + 3) / 4);
    std::vector<uint32_t> v = toWords(plain, words);
    encipher(v.data(), static_cast<unsigned>(words), key);
    std::string out(kMagic, 4);
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(plain.size()));
    for (uint32_t w : v) putU32(out, w);
    return out;
}

bool decryptTexture(std::string_view container, const TextureKey& key, std::string& out) {
    out.clear();
    if (container.size() < kTextureHeaderSize + 8 || !isEncryptedTexture(container)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(container.data());
    if (getU32(p + 4) != kVersion) return false;
    uint32_t length = getU32(p + 8);
    std::string_view payload = container.substr(kTextureHeaderSize);
    if (payload.size() % 4 != 0) return false;
    std::size_t words = payload.size() / 4;
    // The payload must be exactly the padded original: a shorter one is truncated, a longer one forged.
    if (words != std::max<std::size_t>(2, (std::size_t(length) + 3) / 4)) return false;
    std::vector<uint32_t> v = toWords(payload, words);
    decipher(v.data(), static_cast<unsigned>(words), key);
    out.resize(length);
    // Stops at the recorded length, which drops the zero padding.
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>((v[i / 4] >> (8 * (i % 4))) & 0xff);
    return true;
}

}  // namespace ov
