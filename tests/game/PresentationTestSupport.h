// SPDX-License-Identifier: MIT
#pragma once
// Test fixtures for the digit fonts, effects and preloading: digit frames made in code, packaged-art files
// written into a temporary resource folder, and a fresh recording audio player.

#include "presentation/Number.h"

#include "audio/Audio.h"
#include "audio/headless/SilentAudio.h"
#include "render/SpriteFrame.h"
#include "render/Texture.h"
#include "render/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orbveil_test {

/// A texture of w x h opaque pixels, made in memory.
inline ov::Texture* makeTexture(int w, int h, const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
    ov::Texture* t = ov::textureFromSurface(s, name);
    SDL_FreeSurface(s);
    return t;
}

/// Registers frames "<prefix>_0.png" .. "<prefix>_9.png" in the sprite-frame cache; digit d is widths[d] wide
/// and heights[d] high, so layouts that depend on a digit's own size show up.
inline void registerDigitFrames(const std::string& prefix, const std::array<int, 10>& widths,
                                const std::array<int, 10>& heights) {
    ov::RefPtr<ov::Texture> texture = makeTexture(512, 64, prefix);
    int x = 0;
    for (int d = 0; d < 10; ++d) {
        ov::SpriteFrame* f = ov::SpriteFrame::createWithTexture(
            texture.get(), ov::Rect(float(x), 0, float(widths[size_t(d)]), float(heights[size_t(d)])));
        ov::SpriteFrameCache::instance().addSpriteFrame(f, prefix + "_" + std::to_string(d) + ".png");
        x += widths[size_t(d)];
    }
}

/// Registers a single frame of the given size.
inline void registerFrame(const std::string& name, int w, int h) {
    ov::RefPtr<ov::Texture> texture = makeTexture(w, h, name);
    ov::SpriteFrameCache::instance().addSpriteFrame(
        ov::SpriteFrame::createWithTexture(texture.get(), ov::Rect(0, 0, float(w), float(h))), name);
}

/// Forgets every cached frame and texture and the digit fonts around a test.
class CleanArtCaches {
public:
    CleanArtCaches() { clear(); }
    ~CleanArtCaches() { clear(); }
    CleanArtCaches(const CleanArtCaches&) = delete;
    CleanArtCaches& operator=(const CleanArtCaches&) = delete;

private:
    static void clear() {
        Number::destroyInstance();
        ov::SpriteFrameCache::instance().removeSpriteFrames();
        ov::TextureCache::instance().removeAllTextures();
    }
};

/// Installs a fresh silent recording audio player for the lifetime of the object.
class RecordingAudio {
public:
    RecordingAudio() { ov::Audio::instance().setBackend(nullptr); }
    ~RecordingAudio() { ov::Audio::instance().setBackend(nullptr); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    /// What the game asked the player to do.
    ov::SilentAudio& recorder() { return *ov::Audio::instance().recorder(); }
};

/// A temporary folder laid out like the packaged resources.
class TempResourceDir {
public:
    TempResourceDir() {
        char pattern[] = "/tmp/orbveil-res-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        root_ = std::string(made ? made : "/tmp/orbveil-res-fallback") + "/";
    }
    ~TempResourceDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempResourceDir(const TempResourceDir&) = delete;
    TempResourceDir& operator=(const TempResourceDir&) = delete;

    /// The folder, with a trailing '/'.
    const std::string& root() const { return root_; }

    /// Writes a text file, creating its folders.
    void writeText(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(root_ + name).parent_path());
        std::ofstream(root_ + name, std::ios::binary) << text;
    }
    /// Writes a solid picture as PNG, or as JPEG when the name ends in ".jpg".
    void writePicture(const std::string& name, int w, int h) const {
        std::filesystem::create_directories(std::filesystem::path(root_ + name).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 90, 160, 255));
        const std::string path = root_ + name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0)
            IMG_SaveJPG(s, path.c_str(), 50);
        else
            IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
    }
    /// Writes a sprite sheet `plist` over a picture `png` (in the same folder) holding `frames`, each w x h in a row.
    void writeSheet(const std::string& plist, const std::string& png, const std::vector<std::string>& frames, int w,
                    int h) const {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        int x = 0;
        for (const std::string& f : frames) {
            const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
            text += "<key>" + f + "</key><dict><key>frame</key><string>{{" + std::to_string(x) + ",0}," + size +
                    "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                    "<key>sourceColorRect</key><string>{{0,0}," +
                    size + "}</string><key>sourceSize</key><string>" + size + "</string></dict>\n";
            x += w;
        }
        const std::string textureName = std::filesystem::path(png).filename().string();
        text +=
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
            "<string>" +
            textureName + "</string></dict>\n</dict>\n</plist>\n";
        writeText(plist, text);
        writePicture(png, x > 0 ? x : 1, h);
    }

private:
    std::string root_;
};

}  // namespace orbveil_test
