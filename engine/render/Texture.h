// SPDX-License-Identifier: MIT
#pragma once
// Textures: decoded pictures kept in CPU memory, their per-renderer copies, and the process's texture cache.

#include "core/Ref.h"
#include "core/Types.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace ov {

/// The set of renderer-side textures one SDL renderer holds; textures find their copy through it.
struct SdlTextureSet {
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> live;  // every copy created for this renderer, destroyed with it
};

/// A picture decoded at load time (RGBA, 8 bits a channel); sizes are known without any renderer.
class Texture : public Ref {
public:
    /// A texture from a surface (converted to RGBA and copied; the caller keeps `surface`). Nullptr on failure.
    static Texture* createWithSurface(SDL_Surface* surface, const std::string& name = "");
    /// A texture from PNG or JPEG bytes, encrypted or plain. Logs one line naming `name` and returns nullptr on failure.
    static Texture* createWithImageData(const std::string& bytes, const std::string& name);

    /// Width and height in pixels.
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// Size in design units (one pixel is one unit).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// The name it was loaded under (the resolved path for files).
    const std::string& getName() const { return name_; }
    /// The decoded pixels (RGBA32).
    SDL_Surface* surface() const { return surface_; }
    /// The pixel at (x, y), y down from the top row; transparent black outside.
    Color4B pixelAt(int x, int y) const;

    /// The copy of this texture held by `set`'s renderer, created on first use; nullptr if it cannot be made.
    SDL_Texture* sdlTexture(const std::shared_ptr<SdlTextureSet>& set) const;

    Texture() = default;

protected:
    ~Texture() override;

private:
    struct Copy {
        std::weak_ptr<SdlTextureSet> owner;
        SDL_Texture* texture;
    };
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string name_;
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
    /// Number of cached textures.
    std::size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace ov
