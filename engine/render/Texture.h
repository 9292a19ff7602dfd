// SPDX-License-Identifier: MIT
#pragma once
// Textures: decoded pictures, the copies renderers make of them, and the process's texture cache.

#include "core/Ref.h"
#include "core/Types.h"
#include "render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ov {

/// The copies of textures one renderer holds; the renderer's backend makes and destroys them.
class TextureStore {
public:
    virtual ~TextureStore() = default;
    /// Destroys one copy this store made.
    virtual void destroyCopy(void* handle) = 0;
};

/// A picture (RGBA, 8 bits a channel) whose size is known without any renderer. A picture decoded from a
/// file gives its decoded pixels up once a renderer holds a copy, and decodes them again when they are asked for.
class Texture : public Ref {
public:
    /// A texture that owns `image`. Nullptr (and one log line naming `name`) for an empty image.
    static Texture* createWithImage(Image image, const std::string& name = "");
    /// A texture from PNG or JPEG bytes, encrypted or plain. Logs one line naming `name` and returns nullptr on failure.
    static Texture* createWithImageData(const std::string& bytes, const std::string& name);
    /// Decodes PNG or JPEG bytes, encrypted or plain, into `out`; false and one log line naming `name` on failure.
    static bool decode(const std::string& bytes, const std::string& name, Image& out);

    /// Width and height in pixels.
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// Size in design units (one pixel is one unit).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// The name it was loaded under (the resolved path for files).
    const std::string& getName() const { return name_; }
    /// The pixel at (x, y), y down from the top row; transparent black outside. Reading pixels keeps them.
    Color4B pixelAt(int x, int y) const;
    /// True while the decoded pixels are in memory.
    bool hasPixels() const { return !pixels_.empty(); }
    /// Keeps the decoded pixels in memory after upload (pictures whose pixels the game reads).
    void setKeepPixels(bool keep);
    /// Marks the file the pixels can be decoded again from; the cache sets it for what it loads.
    void setSourceFile(const std::string& path) { source_ = path; }
    /// True when the pixels can be decoded again from a file, so they need not stay in memory.
    bool isReloadable() const { return !source_.empty(); }
    /// A picture shown on its own (a background, a map page) rather than a sheet: renderers release their copy
    /// when it has not been drawn for a while, and it holds no pixels while no renderer holds a copy.
    void setReleaseWhenHidden(bool release);
    bool isReleasedWhenHidden() const { return releaseWhenHidden_; }
    /// A number no other texture of this process has had, for telling frames apart.
    uint64_t serial() const { return serial_; }

    // For renderer backends

    /// The copy `store` made of this texture, or nullptr.
    void* copyIn(const TextureStore& store) const;
    /// The pixels for an upload (decoded again from the file if they were given up); nullptr if there are none.
    const Image* pixelsForUpload() const;
    /// Records the copy `store` made; the decoded pixels go if they can be decoded again and are not kept.
    void addCopy(const std::shared_ptr<TextureStore>& store, void* handle) const;
    /// Number of renderers holding a copy.
    std::size_t copyCount() const;
    /// Notes that a renderer drew it this frame.
    void markShown() const { hiddenSweeps_ = 0; }

    Texture();

protected:
    ~Texture() override;

private:
    friend class TextureCache;
    void releasePixelsIfReloadable() const;
    void releaseCopies() const;

    struct Copy {
        std::weak_ptr<TextureStore> owner;
        void* handle;
    };
    mutable Image pixels_;  // empty once given up after upload
    int width_ = 0, height_ = 0;
    std::string name_;
    std::string source_;  // file to decode again from; empty for pictures made in memory
    bool keepPixels_ = false;
    bool releaseWhenHidden_ = false;
    mutable bool broken_ = false;  // decoding again failed: logged once, not tried every frame
    uint64_t serial_ = 0;
    mutable int hiddenSweeps_ = 0;  // sweeps of the cache since it was last drawn
    mutable std::vector<Copy> copies_;
};

/// The process-wide cache of textures loaded from files, keyed by resolved path.
class TextureCache {
public:
    /// The process-wide cache.
    static TextureCache& instance();

    /// The texture of an image file (PNG or JPEG, plain or encrypted), loaded on first request.
    /// A missing or undecodable file logs one line naming it and gives nullptr.
    Texture* addImage(const std::string& name);
    /// Stores `texture` under `key` (replacing what was there) and returns it.
    Texture* addTexture(const std::string& key, Texture* texture);
    /// The cached texture for a name or key, or nullptr; never loads.
    Texture* getTextureForKey(const std::string& name) const;
    /// Drops the texture stored under a name or key.
    void removeTextureForKey(const std::string& name);
    /// Drops every texture nothing else holds.
    void removeUnusedTextures();
    /// Drops every texture.
    void removeAllTextures();
    /// Releases the renderer copies and decoded pixels of pictures marked release-when-hidden that were not
    /// drawn since the sweep before last; renderers call it about twice a second.
    void releaseHidden();
    /// Number of cached textures.
    std::size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace ov
