// SPDX-License-Identifier: MIT
// Fuzzer for particle description files: reading the values (and an embedded texture), then a second of emission.

#include "FuzzSupport.h"

#include "particles/ParticleSystem.h"
#include "render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The folder holds the packaged particle pictures, so a named texture file may be found and decoded too.
    ov::ParticleSystem* system =
        ov::ParticleSystem::createWithData(text, std::string(ORBVEIL_SOURCE_DIR) + "/res/", "fuzz");
    if (system) {
        system->retain();
        for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60.0f);
        system->release();
    }
    ov::TextureCache::instance().removeAllTextures();
    return 0;
}
