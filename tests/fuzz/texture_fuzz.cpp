// SPDX-License-Identifier: MIT
// Fuzzer for textures: the encrypted box, the format and size check, and PNG or JPEG decoding.

#include "FuzzSupport.h"

#include "render/ImageProbe.h"
#include "render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ov::ImageProbe probe = ov::probeImage(bytes);
    fuzz::check(!probe.ok() || (probe.width >= 1 && probe.height >= 1 && probe.width <= ov::ImageProbe::MAX_SIDE &&
                                probe.height <= ov::ImageProbe::MAX_SIDE));
    ov::Texture* t = ov::Texture::createWithImageData(bytes, "fuzz.png");
    if (!t) return 0;
    t->retain();
    // Never larger than the check allows, and never empty.
    fuzz::check(t->pixelsWide() >= 1 && t->pixelsHigh() >= 1);
    fuzz::check(t->pixelsWide() <= ov::ImageProbe::MAX_SIDE && t->pixelsHigh() <= ov::ImageProbe::MAX_SIDE);
    (void)t->pixelAt(t->pixelsWide() - 1, t->pixelsHigh() - 1);
    (void)t->pixelAt(-1, t->pixelsHigh());
    t->release();
    return 0;
}
