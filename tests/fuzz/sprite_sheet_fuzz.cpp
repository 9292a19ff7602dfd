// SPDX-License-Identifier: MIT
// Fuzzer for the sprite-sheet reader: the property-list parser and the frame table built over one texture.

#include "FuzzSupport.h"

#include "render/PropertyList.h"
#include "render/SpriteFrame.h"
#include "render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
ov::Texture* page = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    page = fuzz::packagedTexture("bubble_exp.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ov::PlistValue root;
    std::string error;
    const bool parsed = ov::PropertyList::parse(text, root, error);
    fuzz::check(parsed || !error.empty());
    ov::SpriteFrameCache& frames = ov::SpriteFrameCache::instance();
    if (frames.addSpriteFramesWithData(text, page, "fuzz.plist")) fuzz::check(parsed);
    frames.removeSpriteFrames();
    return 0;
}
