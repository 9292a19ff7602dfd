// SPDX-License-Identifier: MIT
#include "render/ImageProbe.h"

#include <cstdint>
#include <string>

namespace ov {
namespace {

uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The PNG header is fixed: the signature, then the IHDR chunk with the width and height first.
bool probePng(std::string_view b, ImageProbe& p) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        p.problem = "a PNG header cut short or without its IHDR chunk";
        return false;
    }
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    p.width = w > 0x7fffffffu ? -1 : static_cast<int>(w);
    p.height = h > 0x7fffffffu ? -1 : static_cast<int>(h);
    return true;
}

// A JPEG gives its size in the first start-of-frame segment; the segments before it are skipped by length.
bool probeJpeg(std::string_view b, ImageProbe& p) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) break;
        const unsigned char marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a segment
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of image or scan data before any frame header
        const uint32_t length = bigEndian(b, at + 2, 2);
        if (length < 2) break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > b.size()) break;
            p.height = static_cast<int>(bigEndian(b, at + 5, 2));
            p.width = static_cast<int>(bigEndian(b, at + 7, 2));
            return true;
        }
        at += 2 + length;
    }
    p.problem = "a JPEG without a readable frame header";
    return false;
}

}  // namespace

ImageProbe probeImage(std::string_view bytes) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    ImageProbe p;
    if (bytes.substr(0, 8) == kPng) {
        p.format = ImageProbe::Format::Png;
        if (!probePng(bytes, p)) return p;
    } else if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
               static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        p.format = ImageProbe::Format::Jpeg;
        if (!probeJpeg(bytes, p)) return p;
    } else {
        p.problem = "neither a PNG nor a JPEG";
        return p;
    }
    if (p.width <= 0 || p.height <= 0 || p.width > ImageProbe::MAX_SIDE || p.height > ImageProbe::MAX_SIDE) {
        p.problem = "a picture of " + std::to_string(p.width) + " x " + std::to_string(p.height) + " pixels (1 to " +
                    std::to_string(ImageProbe::MAX_SIDE) + " a side are accepted)";
    }
    return p;
}

}  // namespace ov
