// SPDX-License-Identifier: MIT
// The image check before decoding: PNG and JPEG by signature, their sizes from the header, refusals.
#include "render/ImageProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ov {
namespace {

// Builds small PNG and JPEG headers byte by byte and hands them to probeImage, so no picture files
// are needed. One table checks format and size of accepted headers, the other that each refusal
// comes with a reason. be() supplies the numeric fields of both builders: the low `bytes` bytes of
// v, most significant first, so be(13, 4) gives 00 00 00 0D.
std::string be(uint32_t v, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Stops after the IHDR fields, 29 bytes in all, with no checksum or picture data. The width sits
// at bytes 16 to 19 and the height at 20 to 23; the cut cases below count on these offsets.
std::string pngHeader(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(w, 4) + be(h, 4) +
           std::string("\x08\x06\0\0\0", 5);
}

// SOI, an APP0 segment to skip, then a baseline (or progressive) frame header.
std::string jpegHeader(uint32_t w, uint32_t h, char frame = '\xC0') {
    // The APP0 length 16 counts its own two bytes plus the 14 of payload. Extra FF bytes before
    // the frame marker are legal fill that the probe has to skip. The frame stores height before
    // width.
    return std::string("\xFF\xD8", 2) + "\xFF\xE0" + be(16, 2) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14) +
           "\xFF\xFF" + std::string("\xFF", 1) + frame + be(17, 2) + "\x08" + be(h, 2) + be(w, 2) + "\x03";
}

TEST(ImageProbe, AcceptsPngAndJpegBySignatureWithinTheSideLimit) {
    struct Case {
        const char* what;
        std::string bytes;
        ImageProbe::Format format;
        int width, height;
    };
    // 4096 is the largest side accepted; the refusals below start at 4097.
    const Case cases[] = {
        {"png", pngHeader(7, 5), ImageProbe::Format::Png, 7, 5},
        {"png at the limit", pngHeader(4096, 4096), ImageProbe::Format::Png, 4096, 4096},
        {"jpeg", jpegHeader(16, 9), ImageProbe::Format::Jpeg, 16, 9},
        {"progressive jpeg", jpegHeader(640, 480, '\xC2'), ImageProbe::Format::Jpeg, 640, 480},
    };
    for (const Case& c : cases) {
        const ImageProbe p = probeImage(c.bytes);
        EXPECT_TRUE(p.ok()) << c.what << ": " << p.problem;
        EXPECT_EQ(p.format, c.format) << c.what;
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
    }
}

TEST(ImageProbe, RefusesOtherFormatsCutHeadersAndOversizedPictures) {
    // Damaged cases are cut from these two: png.substr(0, 20) ends right after the width, and
    // dropping four bytes from jpeg leaves half of the height.
    const std::string png = pngHeader(7, 5), jpeg = jpegHeader(16, 9);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"an image editor's layered file", std::string("gimp xcf file\0v011\0\0\0\x40\0\0\0\x40\0\0", 26)},
        {"gif", "GIF89a\x10\0\x10\0"},
        {"bmp", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14)},
        {"text", "this is not a picture"},
        {"png signature only", png.substr(0, 8)},
        {"png cut inside IHDR", png.substr(0, 20)},
        {"png without IHDR first", png.substr(0, 12) + "IDAT" + png.substr(16)},
        {"png 0 wide", pngHeader(0, 5)},
        {"png 4097 wide", pngHeader(4097, 1)},
        {"png 4097 high", pngHeader(1, 4097)},
        {"png of 2^31 and more", pngHeader(0x80000000u, 0xFFFFFFFFu)},
        {"jpeg signature only", jpeg.substr(0, 3)},
        {"jpeg cut inside APP0", jpeg.substr(0, 12)},
        {"jpeg cut inside the frame header", jpeg.substr(0, jpeg.size() - 4)},
        {"jpeg scan before any frame", std::string("\xFF\xD8\xFF\xDA\0\x08", 6) + std::string(8, '\0')},
        {"jpeg segment length 0", std::string("\xFF\xD8\xFF\xE0\0\0", 6) + std::string(8, '\0')},
        {"jpeg 0 high", jpegHeader(16, 0)},
        {"jpeg 65535 wide", jpegHeader(65535, 16)},
    };
    for (const auto& [what, bytes] : cases) {
        const ImageProbe p = probeImage(bytes);
        EXPECT_FALSE(p.ok()) << what;
        EXPECT_FALSE(p.problem.empty()) << what;
    }
}

}  // namespace
}  // namespace ov
