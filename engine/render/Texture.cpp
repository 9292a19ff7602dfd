// SPDX-License-Identifier: MIT
#include "render/Texture.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/TextureCipher.h"
#include "render/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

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

// Width and height from a PNG or JPEG header, without decoding; false when the header is not understood.
bool headerSize(const std::string& data, int& w, int& h) {
    auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(data[i])); };
    if (data.size() >= 24 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && data.compare(12, 4, "IHDR") == 0) {
        w = int(u8(16) << 24 | u8(17) << 16 | u8(18) << 8 | u8(19));
        h = int(u8(20) << 24 | u8(21) << 16 | u8(22) << 8 | u8(23));
        return w > 0 && h > 0;
    }
    if (data.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return false;
    std::size_t i = 2;
    while (i + 9 < data.size()) {
        if (u8(i) != 0xFF) return false;
        unsigned marker = u8(i + 1);
        if (marker == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        std::size_t len = u8(i + 2) << 8 | u8(i + 3);
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            h = int(u8(i + 5) << 8 | u8(i + 6));
            w = int(u8(i + 7) << 8 | u8(i + 8));
            return w > 0 && h > 0;
        }
        if (len < 2) return false;
        i += 2 + len;
    }
    return false;
}

// PNG straight into the picture's own buffer: a big sheet never exists twice while it is decoded.
bool decodePng(const std::string& data, const std::string& name, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
        logLine("Texture: cannot decode '%s': %s", name.c_str(), png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    out = Image::blank(int(png.width), int(png.height));
    if (out.empty() || !png_image_finish_read(&png, nullptr, out.pixels.data(), out.pitch(), nullptr)) {
        logLine("Texture: cannot decode '%s': %s", name.c_str(), out.empty() ? "no pixels" : png.message);
        png_image_free(&png);
        out = Image();
        return false;
    }
    return true;
}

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
    if (data->size() >= 8 && data->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return decodePng(*data, name, out);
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
    if (pixels_.empty() && isReloadable() && !broken_) {
        std::string bytes;
        Image again;
        if (!FileUtils::instance().readFile(source_, bytes)) {
            logLine("Texture: cannot read image file '%s' any more; it is not drawn", source_.c_str());
            broken_ = true;
        } else if (!decode(bytes, source_, again)) {
            broken_ = true;  // decode said why, once
        } else if (again.width != width_ || again.height != height_) {
            logLine("Texture: '%s' is %d x %d, not %d x %d as first read; it is not drawn", source_.c_str(), again.width,
                    again.height, width_, height_);
            broken_ = true;
        } else {
            pixels_ = std::move(again);
        }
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

std::size_t Texture::copyCount() const {
    return static_cast<std::size_t>(std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.owner.expired(); }));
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
    // A big picture is decoded when first drawn, not here: a map page or a background waits for its screen.
    std::string plain;
    const std::string* data = &bytes;
    if (isEncryptedTexture(bytes) && decryptTexture(bytes, textureKey(), plain)) data = &plain;
    int w = 0, h = 0;
    Texture* t = nullptr;
    if (headerSize(*data, w, h) && long(w) * h >= kHiddenReleasePixels) {
        t = new Texture();
        t->width_ = w;
        t->height_ = h;
        t->name_ = path;
        t->autorelease();
    } else {
        t = Texture::createWithImageData(bytes, path);
        if (!t) return nullptr;
    }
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
