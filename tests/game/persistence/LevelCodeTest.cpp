// SPDX-License-Identifier: MIT
#include "persistence/LevelCode.h"

#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include "core/Base64.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using Fault = LevelCode::Fault;

// Checks that a level can be packed into a short text code and unpacked again, and that a bad code
// gets the right fault and a one-line message. packagedText fetches a real level and codeOf packs
// it with LevelCode::encode. handMade and storedBlock put codes together byte by byte, so that
// decode also meets versions and bodies the writer would not produce. A code is the mark ov-
// followed by the URL-safe Base64 of a four-byte header, the deflated text and a CRC-32.
const char* faultName(Fault f) {
    switch (f) {
    case Fault::NONE: return "none";
    case Fault::NOT_A_CODE: return "not a code";
    case Fault::CUT_SHORT: return "cut short";
    case Fault::DAMAGED: return "damaged";
    case Fault::NEWER_VERSION: return "newer version";
    case Fault::UNPLAYABLE: return "unplayable";
    }
    // Reached only by a value outside the enumerators; a new Fault needs its own case above to get
    // a name.
    return "?";
}

// File numbers start at 1, so file 1 belongs to level 0 of DataManager and file 210 to level 209.
std::string packagedText(int fileNumber) {
    std::ifstream in(std::string(ORBVEIL_SOURCE_DIR) + "/res/levelsout/" + std::to_string(fileNumber) + ".b",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return StringUtil::decodeData(s.str());
}

// A refused text only marks the test as failed and does not stop it, so the caller may go on with
// an empty code.
std::string codeOf(const std::string& text) {
    std::string error;
    std::string code = LevelCode::encode(text, error);
    EXPECT_EQ(error, "");
    return code;
}

// A raw deflate stream of one stored block: the text as it is, unpacked by any inflater.
std::string storedBlock(const std::string& text) {
    std::string s;
    // The block stores its length in 16 bits, so the text may have at most 65535 bytes.
    const unsigned n = static_cast<unsigned>(text.size());
    // A final stored block starts with 01, then the length with its low byte first, then the same
    // length with all bits flipped. A text of 40 bytes begins 01 28 00 D7 FF.
    s += '\x01';
    s += static_cast<char>(n & 0xFF);
    s += static_cast<char>(n >> 8);
    s += static_cast<char>(~n & 0xFF);
    s += static_cast<char>((~n >> 8) & 0xFF);
    return s + text;
}

// A code made by hand as docs/data-tool.md lays its bytes out, with a valid header check and checksum.
std::string handMade(int version, const std::string& body) {
    std::string bytes;
    // The header gives the body's length with its high byte first, the other way round from the
    // stored block inside it.
    const unsigned hi = static_cast<unsigned>(body.size() >> 8), lo = static_cast<unsigned>(body.size() & 0xFF);
    bytes += static_cast<char>(version);
    bytes += static_cast<char>(hi);
    bytes += static_cast<char>(lo);
    // The check byte lets the reader trust the length and version before it has the whole code.
    // Version 1 with a body of 5 bytes gives 01 ^ 00 ^ 05 ^ 6B = 6F.
    bytes += static_cast<char>(static_cast<unsigned>(version) ^ hi ^ lo ^ 0x6Bu);
    bytes += body;
    // The checksum covers header and body but not the mark, and follows them with its highest byte
    // first.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((crc >> shift) & 0xFF);
    return "ov-" + ov::base64UrlEncode(bytes);
}

}  // namespace

TEST(LevelCode, EveryPackagedLevelRoundTripsThroughAShorterText) {
    for (int n = 1; n <= DataManager::LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::string text = packagedText(n);
        ASSERT_FALSE(text.empty());
        const std::string code = codeOf(text);
        EXPECT_EQ(code.rfind("ov-", 0), 0u);
        // The code is measured against the level file's own encoded text, which it must beat for
        // every packaged level.
        EXPECT_LT(code.size(), StringUtil::encodeData(text.c_str()).size()) << "no shorter than the level file";
        for (const char c : code)
            ASSERT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << "not URL-safe: " << c;
        std::string back, error;
        ASSERT_EQ(LevelCode::decode(code, back, error), Fault::NONE) << error;
        EXPECT_EQ(back, text);
        EXPECT_EQ(error, "");
    }
}

TEST(LevelCode, ACodeWrittenBeforeStillOpens) {
    // Made by the first version of the writer from level 3; the zlib of another day may pack the text otherwise,
    // but every reader must unpack this one.
    const std::string code =
        "ov-AQBqAE1PMRLAIAj7CzODwOL5FteuLh17_XsJiNfjFEhiwIduGtKYLhqkbKwREhH1XLobO7RXgAEkoZEl1SiSEm4e3hfskwyX7"
        "pdOCPfQqytlz2hHHxaAO85c6frbA0a5i25tmRi8jWsfrT_Q-wHHKuCM";
    std::string back, error;
    ASSERT_EQ(LevelCode::decode(code, back, error), Fault::NONE) << error;
    // Compares with level file 3 as it is packaged now, so editing that level makes this fail even
    // though the code still opens.
    EXPECT_EQ(back, packagedText(3));
}

TEST(LevelCode, BadCodesGetTheirOneMessage) {
    const std::string good = codeOf(packagedText(12));
    const std::size_t mid = good.size() / 2;
    std::string flipped = good;
    // Picks a letter that differs from the one there and is still valid Base64, so only a check of
    // the contents can notice the change.
    flipped[mid] = flipped[mid] == 'A' ? 'B' : 'A';
    std::string foreign = good;
    // This one is outside the Base64 alphabet, which has a message of its own.
    foreign[mid] = '!';
    const std::string level = packagedText(12);
    // One byte more than a level text may have; the stored block still holds it, so the reader's
    // own limit has to stop it.
    const std::string tooBig(LevelCode::MAX_TEXT + 1, '1');
    struct Case {
        const char* what;
        std::string code;
        Fault fault;
        std::string says;
    };
    // The order of the reader's checks decides the fault: first the mark and the overall length,
    // then whether the code is complete, then damage, version and body. The handMade rows have a
    // valid header and checksum, so they get as far as the version or the body. Only a body that
    // unpacks cleanly can be reported as unplayable.
    const Case cases[] = {
        {"empty", "", Fault::NOT_A_CODE, "it is empty"},
        {"only blanks", " \r\n\t ", Fault::NOT_A_CODE, "it is empty"},
        {"garbage", "hello, world", Fault::NOT_A_CODE, "start with ov-"},
        {"the level file itself", StringUtil::encodeData(level.c_str()), Fault::NOT_A_CODE, "start with ov-"},
        {"the mark in capitals", "OV-" + good.substr(3), Fault::NOT_A_CODE, "start with ov-"},
        {"huge", "ov-" + std::string(LevelCode::MAX_LENGTH, 'A'), Fault::NOT_A_CODE, "longer than any"},
        {"the mark alone", "ov-", Fault::CUT_SHORT, "cut short"},
        {"one character cut", good.substr(0, good.size() - 1), Fault::CUT_SHORT,
         "cut short: " + std::to_string(good.size() - 1) + " of its " + std::to_string(good.size())},
        {"half cut", good.substr(0, mid), Fault::CUT_SHORT, "copy all of it"},
        {"a flipped character", flipped, Fault::DAMAGED, "damaged"},
        {"a character no code has", foreign, Fault::DAMAGED, "a character no level code has"},
        {"one character too many", good + "A", Fault::DAMAGED, "1 character(s) past its end"},
        {"two codes run together", good + good.substr(3), Fault::DAMAGED, "past its end"},
        {"a newer version", handMade(2, storedBlock(level)), Fault::NEWER_VERSION, "code version 2"},
        {"the last version there can be", handMade(255, "x"), Fault::NEWER_VERSION, "update the game"},
        {"version zero", handMade(0, storedBlock(level)), Fault::DAMAGED, "no version"},
        {"a body that is no deflate stream", handMade(1, "\x07junk"), Fault::DAMAGED, "does not unpack"},
        {"a body with bytes after its stream", handMade(1, storedBlock(level) + "x"), Fault::DAMAGED,
         "does not unpack"},
        {"an empty body", handMade(1, ""), Fault::DAMAGED, "does not unpack"},
        {"more text than a level holds", handMade(1, storedBlock(tooBig)), Fault::DAMAGED, "does not unpack"},
        {"a level cut short inside", handMade(1, storedBlock(level.substr(0, 40))), Fault::UNPLAYABLE,
         "cannot be played: the level text is cut short"},
        {"a field with no bubble", handMade(1, storedBlock("0,0,0")), Fault::UNPLAYABLE, "cannot be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so that the last check in this loop proves a failed decode empties
        // the text instead of leaving it alone.
        std::string back = "untouched", error;
        const Fault got = LevelCode::decode(c.code, back, error);
        EXPECT_EQ(got, c.fault) << faultName(got) << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_EQ(back, "");
    }
}

TEST(LevelCode, EveryCutIsCutShortAndEveryChangedCharacterIsDamaged) {
    // The smallest and a large level; a checksum that misses one changed character would let a wrong level in.
    for (const int n : {1, 210}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::string code = codeOf(packagedText(n));
        std::string back, error;
        // Starts with the bare mark, since anything shorter would no longer be recognised as a
        // code at all.
        for (std::size_t keep = LevelCode::MARK.size(); keep < code.size(); ++keep)
            ASSERT_EQ(LevelCode::decode(code.substr(0, keep), back, error), Fault::CUT_SHORT) << keep << ": " << error;
        const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        // Tries the 63 other characters at each place. The header is included: a changed length or
        // version must be called damaged, not cut short or newer, and the last character counts
        // even where its low bits carry no data.
        for (std::size_t at = LevelCode::MARK.size(); at < code.size(); ++at)
            for (const char c : alphabet) {
                if (c == code[at]) continue;
                std::string changed = code;
                changed[at] = c;
                ASSERT_EQ(LevelCode::decode(changed, back, error), Fault::DAMAGED)
                    << "place " << at << " made " << c << ": " << error;
            }
    }
}

TEST(LevelCode, BlanksAroundACodeAreIgnored) {
    const std::string text = packagedText(40);
    const std::string code = codeOf(text);
    // Blanks are put only before and after the code, the way a copied line or message brings them
    // along.
    for (const std::string& pasted : {"  " + code, code + "\n", code + "\r\n", "\t" + code + " \n"}) {
        std::string back, error;
        EXPECT_EQ(LevelCode::decode(pasted, back, error), Fault::NONE) << error;
        EXPECT_EQ(back, text);
    }
}

TEST(LevelCode, WriterRefusesWhatNoReaderWouldOpen) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The last text has 2 + MAX_TEXT characters, so it is refused for its length although it
    // starts like a playable grid.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"cut short", "{\"s\":20,\"e\":\"1,2,3", "cannot be played: the level text is cut short"},
        {"a grid with no bubble", "0,0,0", "cannot be played"},
        {"too long", "1," + std::string(LevelCode::MAX_TEXT, '2'), "at most 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // A refusal gives an empty code together with a message, so a caller can tell it by
        // either.
        EXPECT_EQ(LevelCode::encode(c.text, error), "");
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(LevelCode, TheLongestTextThatPacksWorstStillFitsTheReadersLimit) {
    // Random bytes do not compress; starting with a bubble they still read as a bare grid.
    std::mt19937 random(31);
    // The bubble at the start is needed because the writer refuses a grid without one before any
    // packing.
    std::string text = "1,";
    while (text.size() < LevelCode::MAX_TEXT) text += static_cast<char>(random() & 0xFF);
    const std::string code = codeOf(text);
    // Text that deflate cannot shrink grows a little, and Base64 then makes four characters of
    // three bytes. If this fails after a change to either limit, the writer can produce codes that
    // the reader turns away as too long.
    EXPECT_LE(code.size(), LevelCode::MAX_LENGTH);
    std::string back, error;
    ASSERT_EQ(LevelCode::decode(code, back, error), Fault::NONE) << error;
    // Random bytes can include zeros and line breaks, so the text has to be carried by its length
    // and not as a C string.
    EXPECT_EQ(back, text);
}
