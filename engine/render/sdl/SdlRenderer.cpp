// SPDX-License-Identifier: MIT
#include "render/sdl/SdlRenderer.h"

#include "core/Log.h"
#include "render/Texture.h"
#include "scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace ov {

// Viewport

Viewport Viewport::fit(Size design, Size output) {
    Viewport v;
    v.design = design;
    v.output = output;
    if (design.width <= 0 || design.height <= 0 || output.width <= 0 || output.height <= 0) return v;
    v.scale = std::min(output.width / design.width, output.height / design.height);
    v.offset = Vec2((output.width - design.width * v.scale) * 0.5f, (output.height - design.height * v.scale) * 0.5f);
    return v;
}

Vec2 Viewport::designToPixel(Vec2 d) const {
    return {offset.x + d.x * scale, offset.y + (design.height - d.y) * scale};
}

Vec2 Viewport::pixelToDesign(Vec2 p) const {
    if (scale <= 0) return {};
    return {(p.x - offset.x) / scale, design.height - (p.y - offset.y) / scale};
}

// Renderer

SdlRenderer::SdlRenderer() = default;

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size outputPixels) { attach(renderer, outputPixels); }

SdlRenderer::~SdlRenderer() { releaseTextures(); }

void SdlRenderer::attach(SDL_Renderer* renderer, Size outputPixels) {
    releaseTextures();
    renderer_ = renderer;
    textures_ = std::make_shared<SdlTextureSet>();
    textures_->renderer = renderer;
    output_ = outputPixels;
    updateViewport();
}

void SdlRenderer::releaseTextures() {
    if (!textures_) return;
    for (SDL_Texture* t : textures_->live) SDL_DestroyTexture(t);
    textures_->live.clear();
    textures_.reset();  // textures holding a copy see the set expire and forget it
}

void SdlRenderer::setOutputSize(Size pixels) {
    output_ = pixels;
    updateViewport();
}

void SdlRenderer::setDesignSize(Size design) {
    fixedDesign_ = design;
    updateViewport();
}

Size SdlRenderer::getDesignSize() const {
    if (fixedDesign_.width > 0 && fixedDesign_.height > 0) return fixedDesign_;
    return Director::instance().getVisibleSize();
}

Viewport SdlRenderer::viewport() const { return Viewport::fit(getDesignSize(), output_); }

void SdlRenderer::updateViewport() { viewport_ = viewport(); }

void SdlRenderer::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::beginFrame() {
    updateViewport();
    commands_.clear();
    vertices_.clear();
    current_ = FrameStats{};
    inFrame_ = true;
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect area{static_cast<int>(std::lround(viewport_.offset.x)), static_cast<int>(std::lround(viewport_.offset.y)),
                  static_cast<int>(std::lround(viewport_.design.width * viewport_.scale)),
                  static_cast<int>(std::lround(viewport_.design.height * viewport_.scale))};
    if (clear_.r || clear_.g || clear_.b) {
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        SDL_RenderFillRect(renderer_, &area);
    }
    // Nothing spills onto the bars.
    SDL_RenderSetClipRect(renderer_, &area);
}

void SdlRenderer::drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B color, float globalZ) {
    QuadVertex q[4] = {
        {toWorld.apply({rect.minX(), rect.minY()}), color, {0, 0}},
        {toWorld.apply({rect.maxX(), rect.minY()}), color, {0, 0}},
        {toWorld.apply({rect.maxX(), rect.maxY()}), color, {0, 0}},
        {toWorld.apply({rect.minX(), rect.maxY()}), color, {0, 0}},
    };
    drawQuad(nullptr, q, BlendMode::Normal, globalZ);
}

void SdlRenderer::drawQuad(const Texture* texture, const QuadVertex (&corners)[4], BlendMode blend, float globalZ) {
    ++current_.quads;
    const Viewport& v = viewport_;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    SDL_Vertex out[4];
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = corners[i];
        float px = v.offset.x + c.position.x * v.scale;
        float py = v.offset.y + (v.design.height - c.position.y) * v.scale;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
        out[i].position = {px, py};
        out[i].color = {c.color.r, c.color.g, c.color.b, c.color.a};
        out[i].tex_coord = {c.uv.x, c.uv.y};
    }
    float x0 = v.offset.x, y0 = v.offset.y;
    float x1 = x0 + v.design.width * v.scale, y1 = y0 + v.design.height * v.scale;
    bool invisible = corners[0].color.a == 0 && corners[1].color.a == 0 && corners[2].color.a == 0 && corners[3].color.a == 0;
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1 || invisible) {
        ++current_.culled;
        return;
    }
    commands_.push_back({texture, blend, globalZ, static_cast<uint32_t>(vertices_.size())});
    vertices_.insert(vertices_.end(), out, out + 4);
}

void SdlRenderer::endFrame() {
    flush();
    inFrame_ = false;
    stats_ = current_;
    present();
}

void SdlRenderer::flush() {
    if (!renderer_ || commands_.empty()) return;
    std::size_t n = commands_.size();
    if (indices_.size() < n * 6) {
        std::size_t from = indices_.size() / 6;
        indices_.resize(n * 6);
        for (std::size_t q = from; q < n; ++q) {
            int b = static_cast<int>(q * 4);
            int* p = &indices_[q * 6];
            p[0] = b, p[1] = b + 1, p[2] = b + 2, p[3] = b, p[4] = b + 2, p[5] = b + 3;
        }
    }
    // Global z first, scene-graph order within equal z; most frames have one z and need no sort.
    bool ordered = true;
    for (std::size_t i = 1; i < n && ordered; ++i) ordered = commands_[i - 1].globalZ <= commands_[i].globalZ;
    const SDL_Vertex* verts = vertices_.data();
    if (!ordered) {
        std::stable_sort(commands_.begin(), commands_.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
        sorted_.resize(vertices_.size());
        for (std::size_t i = 0; i < n; ++i)
            std::copy_n(&vertices_[commands_[i].firstVertex], 4, &sorted_[i * 4]);
        verts = sorted_.data();
    }
    std::size_t start = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n || commands_[i].texture != commands_[start].texture || commands_[i].blend != commands_[start].blend) {
            drawRun(commands_[start].texture, commands_[start].blend, verts + start * 4, i - start);
            start = i;
        }
    }
    commands_.clear();
    vertices_.clear();
}

void SdlRenderer::drawRun(const Texture* texture, BlendMode blend, const SDL_Vertex* vertices, std::size_t quads) {
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = texture->sdlTexture(textures_);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    ++current_.geometryCalls;
    if (SDL_RenderGeometry(renderer_, tex, vertices, static_cast<int>(quads * 4), indices_.data(),
                           static_cast<int>(quads * 6)) != 0) {
        static bool reported = false;  // one line, not one per frame
        if (!reported) logLine("SdlRenderer: SDL_RenderGeometry failed: %s", SDL_GetError());
        reported = true;
    }
}

}  // namespace ov
