// SPDX-License-Identifier: MIT
#include "render/Texture.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/TextureCipher.h"
#include "render/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

namespace ov {
namespace {

void initImageCodecs() {
    static bool done = false;
    if (done) return;
    done = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::atomic<uint64_t> lastSerial{0};

// Pictures of at least this many pixels loaded on their own (not as a sheet) are backgrounds and pages:
// they are released while not shown. Smaller ones cost too little to be worth decoding again.
constexpr long kHiddenReleasePixels = 256L * 256L;

}  // namespace

// Decoding

bool Texture::decode(const std::string& bytes, const std::string& name, Image& out) {
    initImageCodecs();
    std::string plain;
    const std::string* data = &bytes;
    if (isEncryptedTexture(bytes)) {
        if (!decryptTexture(bytes, textureKey(), plain)) {
            logLine("Texture: '%s' has a broken encrypted header", name.c_str());
            return false;
        }
        data = &plain;
    }
    if (data->empty()) {
        logLine("Texture: '%s' is empty or missing", name.c_str());
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        logLine("Texture: cannot decode '%s': %s", name.c_str(), IMG_GetError());
        return false;
    }
    out = imageFromSurface(decoded);
    SDL_FreeSurface(decoded);
    return !out.empty();
}

// Texture

Texture::Texture() : serial_(++lastSerial) {}

Texture* Texture::createWithImage(Image image, const std::string& name) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.pitch()) * static_cast<std::size_t>(image.height)) {
        logLine("Texture: '%s' has no pixels", name.c_str());
        return nullptr;
    }
    auto* t = new Texture();
    t->width_ = image.width;
    t->height_ = image.height;
    t->pixels_ = std::move(image);
    t->name_ = name;
    t->autorelease();
    return t;
}

Texture* Texture::createWithImageData(const std::string& bytes, const std::string& name) {
    Image image;
    if (!decode(bytes, name, image)) return nullptr;
    return createWithImage(std::move(image), name);
}

Texture::~Texture() {
    for (Copy& c : copies_)
        if (auto store = c.owner.lock()) store->destroyCopy(c.handle);
}

Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const Image* p = pixelsForUpload();
    const_cast<Texture*>(this)->keepPixels_ = true;  // whoever reads pixels reads more of them
    return p ? p->pixelAt(x, y) : Color4B(0, 0, 0, 0);
}

void Texture::setKeepPixels(bool keep) {
    keepPixels_ = keep;
    if (!keep && !copies_.empty()) releasePixelsIfReloadable();
}

void Texture::setReleaseWhenHidden(bool release) { releaseWhenHidden_ = release; }

const Image* Texture::pixelsForUpload() const {
    if (pixels_.empty() && isReloadable()) {
        std::string bytes;
        Image again;
        if (!FileUtils::instance().readFile(source_, bytes)) logLine("Texture: cannot read image file '%s' again", source_.c_str());
        else if (decode(bytes, source_, again) && again.width == width_ && again.height == height_) pixels_ = std::move(again);
        else logLine("Texture: '%s' changed on disk; it is not drawn", source_.c_str());
    }
    return pixels_.empty() ? nullptr : &pixels_;
}

void Texture::releasePixelsIfReloadable() const {
    if (keepPixels_ || !isReloadable()) return;
    pixels_ = Image();
}

// Renderer copies

void* Texture::copyIn(const TextureStore& store) const {
    for (auto it = copies_.begin(); it != copies_.end();) {
        auto owner = it->owner.lock();
        if (!owner) {
            it = copies_.erase(it);  // that renderer is gone, and its copies with it
            continue;
        }
        if (owner.get() == &store) return it->handle;
        ++it;
    }
    return nullptr;
}

void Texture::addCopy(const std::shared_ptr<TextureStore>& store, void* handle) const {
    if (!store || !handle) return;
    copies_.push_back({store, handle});
    releasePixelsIfReloadable();
}

void Texture::releaseCopies() const {
    for (Copy& c : copies_)
        if (auto owner = c.owner.lock()) owner->destroyCopy(c.handle);
    copies_.clear();
    releasePixelsIfReloadable();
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
    t->setSourceFile(path);
    if (long(t->pixelsWide()) * t->pixelsHigh() >= kHiddenReleasePixels) t->setReleaseWhenHidden(true);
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

void TextureCache::releaseHidden() {
    for (auto& [key, t] : textures_) {
        if (!t->isReleasedWhenHidden() || !t->isReloadable()) continue;
        if (++t->hiddenSweeps_ < 2) continue;
        if (!t->copies_.empty() || t->hasPixels()) t->releaseCopies();
    }
}

}  // namespace ov
