// SPDX-License-Identifier: MIT
#include "render/Texture.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/ImageProbe.h"
#include "render/TextureCipher.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace ov {
namespace {

void initImageCodecs() {
    static bool done = false;
    if (done) return;
    done = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

}  // namespace

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        logLine("Texture: cannot convert '%s': %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    auto* t = new Texture();
    t->surface_ = rgba;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->name_ = name;
    t->autorelease();
    return t;
}

Texture* Texture::createWithImageData(const std::string& bytes, const std::string& name) {
    initImageCodecs();
    std::string plain;
    const std::string* data = &bytes;
    if (isEncryptedTexture(bytes)) {
        if (!decryptTexture(bytes, textureKey(), plain)) {
            logLine("Texture: '%s' has a broken encrypted header", name.c_str());
            return nullptr;
        }
        data = &plain;
    }
    if (data->empty()) {
        logLine("Texture: '%s' is empty or missing", name.c_str());
        return nullptr;
    }
    // Only PNG and JPEG of a sane size reach a decoder, and only that format's own: the library's loader by type
    // would still try every other format whose marker it finds in the bytes.
    const ImageProbe probe = probeImage(*data);
    if (!probe.ok()) {
        logLine("Texture: refusing '%s': %s", name.c_str(), probe.problem.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    SDL_Surface* decoded = nullptr;
    if (rw) {
        decoded = probe.format == ImageProbe::Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
    }
    if (!decoded) {
        logLine("Texture: cannot decode '%s': %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* t = createWithSurface(decoded, name);
    SDL_FreeSurface(decoded);
    return t;
}

Texture::~Texture() {
    for (Copy& c : copies_) {
        if (auto set = c.owner.lock()) {
            auto it = std::find(set->live.begin(), set->live.end(), c.texture);
            if (it != set->live.end()) {
                set->live.erase(it);
                SDL_DestroyTexture(c.texture);
            }
        }
    }
    if (surface_) SDL_FreeSurface(surface_);
}

Color4B Texture::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);  // RGBA32 is byte order R, G, B, A
}

SDL_Texture* Texture::sdlTexture(const std::shared_ptr<SdlTextureSet>& set) const {
    if (!set || !set->renderer || !surface_) return nullptr;
    for (auto it = copies_.begin(); it != copies_.end();) {
        auto owner = it->owner.lock();
        if (!owner) {
            it = copies_.erase(it);  // that renderer is gone, and its copies with it
            continue;
        }
        if (owner == set) return it->texture;
        ++it;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(set->renderer, surface_);
    if (!tex) {
        logLine("Texture: cannot upload '%s': %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    set->live.push_back(tex);
    copies_.push_back({set, tex});
    return tex;
}

// The cache

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const { return FileUtils::instance().fullPathFor(name); }

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    std::string path = keyFor(name);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    std::string bytes;
    if (!FileUtils::instance().readFile(path, bytes)) {
        logLine("Texture: cannot read image file '%s'", name.c_str());
        return nullptr;
    }
    Texture* t = Texture::createWithImageData(bytes, path);
    if (!t) return nullptr;
    textures_[path] = t;
    return t;
}

Texture* TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return nullptr;
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (auto it = textures_.find(FileUtils::instance().fullPathFor(name)); it != textures_.end()) return it->second.get();
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name) == 0) textures_.erase(FileUtils::instance().fullPathFor(name));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->refCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace ov
