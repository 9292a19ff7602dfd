// SPDX-License-Identifier: MIT
#pragma once
// The encrypted texture container: header, the XXTEA block cipher and the process's texture key.
//
// Layout of an encrypted file: "OVTX", version (uint32 little endian, 1), original length (uint32 LE),
// then the original bytes zero-padded to whole 32-bit words (at least two) and enciphered with XXTEA
// (corrected block TEA, 128-bit key, words little endian). Any file not starting with "OVTX" is plain.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

/// A 128-bit texture key in four 32-bit parts.
using TextureKey = std::array<uint32_t, 4>;

/// Size of the container header in bytes.
inline constexpr std::size_t kTextureHeaderSize = 12;

/// Replaces the key used to decrypt textures (the game calls it at start-up).
void setTextureKey(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
/// The key in use: the build's ORBVEIL_TEXTURE_KEY until setTextureKey is called.
TextureKey textureKey();
/// True when the bytes start with the encrypted-texture magic.
bool isEncryptedTexture(std::string_view bytes);
/// Wraps `plain` in the encrypted container under `key`.
std::string encryptTexture(std::string_view plain, const TextureKey& key);
/// Opens an encrypted container; false (and `out` empty) when the header is malformed or truncated.
bool decryptTexture(std::string_view container, const TextureKey& key, std::string& out);

}  // namespace ov
