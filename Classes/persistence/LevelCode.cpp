// SPDX-License-Identifier: MIT
#include "persistence/LevelCode.h"

#include "persistence/LevelData.h"

#include "core/Base64.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

// The bytes behind "ov-", the same frame in every version so that any reader can tell a newer code from a damaged
// one:
//   [0] version   [1..2] body length, big-endian   [3] header check: the three bytes before it XOR 0x6B
//   [4 .. 4+len) the body: in version 1 the level text, raw deflate
//   [4+len .. 8+len) CRC-32 of everything before it, big-endian
// The header check guards the length, so a code that is cut short is told apart from one that was changed.

namespace {

// Turns a level text into a short printable code and back. Encoding checks the text, deflates it,
// frames it with a header and a CRC, and writes the frame as base64url after the mark. Decoding
// undoes this in reverse, testing each layer before it relies on it, so that a fault can be named
// as precisely as possible. Both directions ask LevelData::problemOf about the text, and both
// report failure through an error string with an empty result.
constexpr std::size_t kHeader = 4;
constexpr std::size_t kCheck = 4;
constexpr std::size_t kMaxBody = 0xFFFF;
// Mixed into the header check so that a header of four zero bytes fails: 0 ^ 0 ^ 0 ^ 0x6B is not
// 0.
constexpr unsigned kHeaderSalt = 0x6B;
const char* const kCopyAgain = "; copy it again from where it came";

// Characters a code of `bytes` bytes has after its mark.
std::size_t charsFor(std::size_t bytes) { return (bytes * 4 + 2) / 3; }

uint32_t checksum(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The cast matters where char is signed: byte 0xFF would otherwise widen to a huge unsigned value
// and spoil the shifts and comparisons.
unsigned byteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool isCodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool deflateText(const std::string& text, std::string& out) {
    z_stream s{};
    // Negative window bits select raw deflate, without zlib's own header and trailer; inflateBody
    // must use the same setting.
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound gives room for the worst case, so one Z_FINISH call can complete the stream.
    out.resize(deflateBound(&s, static_cast<uLong>(text.size())));
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return result == Z_STREAM_END;
}

// The text of a raw deflate body: false when it is not one, runs on past its end or makes more than a level holds.
bool inflateBody(std::string_view body, std::string& out) {
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return false;
    // The spare byte exposes an oversized text: output either reaches MAX_TEXT + 1 or the stream
    // does not end. It also caps the memory a small body can claim by expanding.
    out.assign(LevelCode::MAX_TEXT + 1, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    s.avail_in = static_cast<uInt>(body.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&s, Z_FINISH);
    // Leftover input means extra bytes follow the deflate stream, which is refused even though the
    // text itself unpacked.
    const bool whole = result == Z_STREAM_END && s.avail_in == 0 && s.total_out <= LevelCode::MAX_TEXT;
    out.resize(whole ? s.total_out : 0);
    inflateEnd(&s);
    return whole;
}

LevelCode::Fault fail(LevelCode::Fault fault, const std::string& message, std::string& error) {
    error = message;
    return fault;
}

std::string damaged(const std::string& why) { return "the level code is damaged (" + why + ")" + kCopyAgain; }

}  // namespace

std::string LevelCode::encode(const std::string& levelText, std::string& error) {
    error.clear();
    if (levelText.empty()) {
        error = "the level text is empty";
        return "";
    }
    if (levelText.size() > MAX_TEXT) {
        error = "the level text is " + std::to_string(levelText.size()) + " bytes; a level code carries at most " +
                std::to_string(MAX_TEXT);
        return "";
    }
    // The same test runs in decode, so a level that would be refused there is never given a code.
    if (const std::string problem = LevelData::problemOf(levelText); !problem.empty()) {
        error = "the level cannot be played: " + problem;
        return "";
    }
    std::string body;
    if (!deflateText(levelText, body) || body.size() > kMaxBody) {
        error = "the level text could not be compressed";
        return "";
    }
    // The length is split high byte first: a 300-byte body gives 1 and 44, and with version byte 1
    // the check byte is 1 ^ 1 ^ 0x2C ^ 0x6B = 0x47.
    const unsigned hi = static_cast<unsigned>(body.size() >> 8), lo = static_cast<unsigned>(body.size() & 0xFF);
    std::string bytes;
    bytes += static_cast<char>(VERSION);
    bytes += static_cast<char>(hi);
    bytes += static_cast<char>(lo);
    bytes += static_cast<char>(static_cast<unsigned>(VERSION) ^ hi ^ lo ^ kHeaderSalt);
    bytes += body;
    // Taken before its own four bytes are appended, so it covers exactly the header and body that
    // decode checks.
    const uint32_t crc = checksum(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((crc >> shift) & 0xFF);
    return std::string(MARK) + ov::base64UrlEncode(bytes);
}

// Leaves levelText empty on every fault; it is filled as the last step, once all checks have
// passed.
LevelCode::Fault LevelCode::decode(std::string_view code, std::string& levelText, std::string& error) {
    levelText.clear();
    error.clear();
    const std::size_t first = code.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return fail(Fault::NOT_A_CODE, "not a level code: it is empty", error);
    // Trims blanks picked up in copying at both ends; a blank inside the code is still reported as
    // damage.
    code = code.substr(first, code.find_last_not_of(" \t\r\n") - first + 1);
    if (code.size() > MAX_LENGTH)
        return fail(Fault::NOT_A_CODE, "not a level code: it is longer than any level code", error);
    if (code.substr(0, MARK.size()) != MARK)
        return fail(Fault::NOT_A_CODE, "not a level code: level codes start with " + std::string(MARK), error);

    const std::string_view text = code.substr(MARK.size());
    for (const char c : text)
        if (!isCodeCharacter(c)) return fail(Fault::DAMAGED, damaged("it holds a character no level code has"), error);
    const std::string cut = "the level code is cut short";
    // Eight characters hold the header whole.
    std::string header;
    if (text.size() < 8 || !ov::base64UrlDecode(text.substr(0, 8), header))
        return fail(Fault::CUT_SHORT, cut + "; copy all of it", error);
    // Must pass before the length is used, or a changed length byte would be reported as a code
    // cut short.
    if ((byteAt(header, 0) ^ byteAt(header, 1) ^ byteAt(header, 2) ^ kHeaderSalt) != byteAt(header, 3))
        return fail(Fault::DAMAGED, damaged("its first characters do not fit together"), error);
    const std::size_t bodySize = (byteAt(header, 1) << 8) | byteAt(header, 2);
    // A 100-byte body makes 108 framed bytes, hence (432 + 2) / 3 = 144 characters after the mark.
    const std::size_t want = charsFor(kHeader + bodySize + kCheck);
    if (text.size() < want)
        return fail(Fault::CUT_SHORT,
                    cut + ": " + std::to_string(text.size() + MARK.size()) + " of its " +
                        std::to_string(want + MARK.size()) + " characters are there; copy all of it",
                    error);
    if (text.size() > want)
        return fail(Fault::DAMAGED, damaged(std::to_string(text.size() - want) + " character(s) past its end"), error);

    std::string bytes;
    if (!ov::base64UrlDecode(text, bytes)) return fail(Fault::DAMAGED, damaged("its last character is wrong"), error);
    // The exact character count was established above, so the header, body and four checksum bytes
    // all lie within the decoded bytes.
    const std::string_view framed(bytes.data(), kHeader + bodySize);
    uint32_t stored = 0;
    for (std::size_t i = 0; i < kCheck; ++i) stored = (stored << 8) | byteAt(bytes, kHeader + bodySize + i);
    if (stored != checksum(framed)) return fail(Fault::DAMAGED, damaged("its checksum does not match"), error);
    const unsigned version = byteAt(bytes, 0);
    if (version == 0) return fail(Fault::DAMAGED, damaged("it has no version"), error);
    // Tested after the checksum, so a corrupted version byte is not mistaken for a newer game, and
    // before unpacking, since a later version may store its body differently.
    if (version > static_cast<unsigned>(VERSION))
        return fail(Fault::NEWER_VERSION,
                    "the level code was made by a newer version of the game (code version " + std::to_string(version) +
                        ", this game reads up to " + std::to_string(VERSION) + "); update the game to open it",
                    error);

    std::string decoded;
    if (!inflateBody(framed.substr(kHeader), decoded))
        return fail(Fault::DAMAGED, damaged("it does not unpack to a level"), error);
    if (const std::string problem = LevelData::problemOf(decoded); !problem.empty())
        return fail(Fault::UNPLAYABLE, "the level in the code cannot be played: " + problem, error);
    levelText = std::move(decoded);
    return Fault::NONE;
}
