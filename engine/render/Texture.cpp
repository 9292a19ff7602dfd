// SPDX-License-Identifier: MIT
#include "render/Texture.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/ImageProbe.h"
#include "render/TextureCipher.h"

#include <jpeglib.h>
#include <png.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace ov {
namespace {

std::atomic<uint64_t> lastSerial{0};

// Pictures of at least this many pixels loaded on their own (not as a sheet) are backgrounds and pages:
// they are released while not shown. Smaller ones cost too little to be worth decoding again.
constexpr long kHiddenReleasePixels = 256L * 256L;

// After a big picture's memory goes back to the allocator, hands the free pages back to the system: glibc keeps
// big blocks in its heap once it has seen a few come and go, where they would stay resident.
void returnFreedMemory(std::size_t bytes) {
#if defined(__GLIBC__)
    if (bytes >= (std::size_t(1) << 20)) malloc_trim(0);
#else
    (void)bytes;
#endif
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

// The JPEG library reports a fatal error by a jump back here, with its message.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

void jpegWarning(j_common_ptr) {}  // a damaged tail still gives a picture, as every viewer shows it

// JPEG rows decoded straight into `into` as RGBA; with no `into`, only the header is read. On failure the
// library's message is in `message` (JMSG_LENGTH_MAX bytes).
bool readJpeg(const std::string& data, Image* into, char* message) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegWarning;
    if (setjmp(errors.back)) {
        std::memcpy(message, errors.message, sizeof errors.message);
        jpeg_destroy_decompress(&info);
        if (into) *into = Image();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    if (ok && into) {
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        Image& out = *into;
        out = Image::blank(int(info.output_width), int(info.output_height));
        while (!out.empty() && info.output_scanline < info.output_height) {
            JSAMPROW row = &out.pixels[std::size_t(info.output_scanline) * std::size_t(out.pitch())];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        ok = !out.empty();
    }
    if (!ok) std::snprintf(message, JMSG_LENGTH_MAX, "no picture in it");
    jpeg_destroy_decompress(&info);
    return ok;
}

bool decodeJpeg(const std::string& data, const std::string& name, Image& out) {
    char message[JMSG_LENGTH_MAX] = "";
    if (readJpeg(data, &out, message)) return true;
    logLine("Texture: cannot decode '%s': %s", name.c_str(), message);
    return false;
}

// True when the decoder accepts the picture's header (checked without decoding a pixel), for pictures whose
// decoding waits until they are drawn; silent, since a refused one is decoded at once and that logs why.
bool headerReadable(const std::string& data, ImageProbe::Format format) {
    if (format == ImageProbe::Format::Png) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        bool ok = png_image_begin_read_from_memory(&png, data.data(), data.size()) != 0;
        png_image_free(&png);
        return ok;
    }
    char message[JMSG_LENGTH_MAX] = "";
    return readJpeg(data, nullptr, message);
}

// The plain bytes of a picture file, decrypted when needed; nullptr (and one log line) for a broken box.
const std::string* plainBytes(const std::string& bytes, const std::string& name, std::string& plain) {
    if (!isEncryptedTexture(bytes)) return &bytes;
    if (!decryptTexture(bytes, textureKey(), plain)) {
        logLine("Texture: '%s' has a broken encrypted header", name.c_str());
        return nullptr;
    }
    return &plain;
}

}  // namespace

// Decoding

bool Texture::decode(const std::string& bytes, const std::string& name, Image& out) {
    std::string plain;
    const std::string* data = plainBytes(bytes, name, plain);
    if (!data) return false;
    if (data->empty()) {
        logLine("Texture: '%s' is empty or missing", name.c_str());
        return false;
    }
    // Only PNG and JPEG of a sane size reach the decoder, and it is told which: it never guesses another format.
    const ImageProbe probe = probeImage(*data);
    if (!probe.ok()) {
        logLine("Texture: refusing '%s': %s", name.c_str(), probe.problem.c_str());
        return false;
    }
    return probe.format == ImageProbe::Format::Png ? decodePng(*data, name, out) : decodeJpeg(*data, name, out);
}

// Texture

Texture::Texture() : serial_(++lastSerial) {}

Texture* Texture::createWithImage(Image image, const std::string& name) {
    if (image.empty() ||
        image.pixels.size() < static_cast<std::size_t>(image.pitch()) * static_cast<std::size_t>(image.height)) {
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
            logLine("Texture: '%s' is %d x %d, not %d x %d as first read; it is not drawn", source_.c_str(),
                    again.width, again.height, width_, height_);
            broken_ = true;
        } else {
            pixels_ = std::move(again);
        }
    }
    return pixels_.empty() ? nullptr : &pixels_;
}

void Texture::releasePixelsIfReloadable() const {
    if (keepPixels_ || !isReloadable() || pixels_.empty()) return;
    std::size_t bytes = pixels_.pixels.size();
    pixels_ = Image();
    returnFreedMemory(bytes);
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
    return static_cast<std::size_t>(
        std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.owner.expired(); }));
}

void Texture::addCopy(const std::shared_ptr<TextureStore>& store, void* handle) const {
    if (!store || !handle) return;
    copies_.push_back({store, handle});
    releasePixelsIfReloadable();
}

void Texture::releaseCopies() const {
    for (Copy& c : copies_)
        if (auto owner = c.owner.lock()) owner->destroyCopy(c.handle);
    bool had = !copies_.empty();
    copies_.clear();
    if (had && (keepPixels_ || !isReloadable() || pixels_.empty()))
        returnFreedMemory(std::size_t(width_) * std::size_t(height_) * 4);  // the renderer's copy is gone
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
    if (isEncryptedTexture(bytes))
        data = decryptTexture(bytes, textureKey(), plain) ? &plain : nullptr;  // decoding says what is wrong
    const ImageProbe probe = data ? probeImage(*data) : ImageProbe{};
    Texture* t = nullptr;
    if (data && probe.ok() && long(probe.width) * probe.height >= kHiddenReleasePixels &&
        headerReadable(*data, probe.format)) {
        t = new Texture();
        t->width_ = probe.width;
        t->height_ = probe.height;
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
    if (auto it = textures_.find(FileUtils::instance().fullPathFor(name)); it != textures_.end())
        return it->second.get();
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name) == 0) textures_.erase(FileUtils::instance().fullPathFor(name));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->refCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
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
