// SPDX-License-Identifier: MIT
#include "render/sdl/SdlRenderer.h"

#include "core/Log.h"
#include "render/Texture.h"
#include "scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Texture copies

/// The SDL textures one renderer made; each texture keeps a weak link to it to find its copy.
class SdlTextureStore : public TextureStore {
public:
    explicit SdlTextureStore(SDL_Renderer* r) : renderer(r) {}
    ~SdlTextureStore() override {
        for (SDL_Texture* t : live) SDL_DestroyTexture(t);
    }
    void destroyCopy(void* handle) override {
        auto* t = static_cast<SDL_Texture*>(handle);
        auto it = std::find(live.begin(), live.end(), t);
        if (it == live.end()) return;
        *it = live.back();
        live.pop_back();
        SDL_DestroyTexture(t);
    }
    SDL_Renderer* renderer;
    std::vector<SDL_Texture*> live;
};

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    if (!textures_ || !renderer_) return nullptr;
    if (void* copy = texture.copyIn(*textures_)) return static_cast<SDL_Texture*>(copy);
    const Image* image = texture.pixelsForUpload();
    if (!image) return nullptr;
    // The renderers' own layout (and the offscreen target's): SDL's blenders have fast paths for it.
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    bool ok = tex != nullptr;
    // Converted a band of rows at a time, so a big sheet never needs a second whole copy on the way.
    constexpr int kBand = 64;
    std::vector<uint32_t> argb;
    for (int y = 0; ok && y < image->height; y += kBand) {
        int rows = std::min(kBand, image->height - y);
        argb.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(rows));
        SDL_Rect band{0, y, image->width, rows};
        ok = SDL_ConvertPixels(image->width, rows, SDL_PIXELFORMAT_RGBA32,
                               &image->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image->pitch())],
                               image->pitch(), SDL_PIXELFORMAT_ARGB8888, argb.data(), image->width * 4) == 0 &&
             SDL_UpdateTexture(tex, &band, argb.data(), image->width * 4) == 0;
    }
    if (!ok) {
        logLine("Texture: cannot upload '%s': %s", texture.getName().c_str(), SDL_GetError());
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_->live.push_back(tex);
    texture.addCopy(textures_, tex);
    return tex;
}

// Renderer

SdlRenderer::SdlRenderer() = default;

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size outputPixels) { attach(renderer, outputPixels); }

SdlRenderer::~SdlRenderer() { releaseTextures(); }

void SdlRenderer::attach(SDL_Renderer* renderer, Size outputPixels) {
    releaseTextures();
    renderer_ = renderer;
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    textures_ = std::make_shared<SdlTextureStore>(renderer);
    output_ = outputPixels;
    invalid_ = true;
    updateViewport();
}

void SdlRenderer::releaseTextures() {
    textures_.reset();  // destroys every copy; textures holding a link see it expire and forget theirs
}

void SdlRenderer::setOutputSize(Size pixels) {
    output_ = pixels;
    invalid_ = true;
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
}

void SdlRenderer::clearTarget() {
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

// Quads

namespace {

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// An upright rectangle (edges along the pixel axes, picture not turned, one colour) given as four corners
// in any order: rewritten as top left, top right, bottom right, bottom left on screen, the order in which
// SDL's software renderer recognises the two triangles as one rectangle and copies it instead of
// rasterising them. With `snap`, the edges go to whole pixels, as that copy would put them anyway
// (rounded here to the nearest rather than cut short there). False for any other quad.
bool asUprightRectangle(SDL_Vertex (&v)[4], bool snap) {
    const float eps = 1.0f / 1024;
    float x0 = v[0].position.x, y0 = v[0].position.y;
    int right = -1, below = -1, across = -1;
    for (int i = 1; i < 4; ++i) {
        bool sameX = std::abs(v[i].position.x - x0) < eps, sameY = std::abs(v[i].position.y - y0) < eps;
        if (sameX && !sameY)
            below = i;
        else if (sameY && !sameX)
            right = i;
        else if (!sameX && !sameY)
            across = i;
        else
            return false;  // two corners in one place
    }
    if (right < 0 || below < 0 || across < 0) return false;
    const SDL_Vertex &a = v[0], &b = v[right], &c = v[across], &d = v[below];
    if (std::abs(c.position.x - b.position.x) >= eps || std::abs(c.position.y - d.position.y) >= eps) return false;
    // The picture must run along the same axes: u changes only across x, v only across y.
    if (a.tex_coord.x != d.tex_coord.x || b.tex_coord.x != c.tex_coord.x || a.tex_coord.y != b.tex_coord.y ||
        d.tex_coord.y != c.tex_coord.y)
        return false;
    if (!sameColor(a.color, b.color) || !sameColor(a.color, c.color) || !sameColor(a.color, d.color)) return false;
    float left = std::min(a.position.x, b.position.x), rightX = std::max(a.position.x, b.position.x);
    float top = std::min(a.position.y, d.position.y), bottom = std::max(a.position.y, d.position.y);
    // Texture coordinates at each screen edge (a flipped picture has them the other way round).
    bool aLeft = a.position.x <= b.position.x, aTop = a.position.y <= d.position.y;
    float uL = aLeft ? a.tex_coord.x : b.tex_coord.x, uR = aLeft ? b.tex_coord.x : a.tex_coord.x;
    float vT = aTop ? a.tex_coord.y : d.tex_coord.y, vB = aTop ? d.tex_coord.y : a.tex_coord.y;
    if (snap) {
        left = std::round(left), rightX = std::round(rightX), top = std::round(top), bottom = std::round(bottom);
        if (rightX <= left || bottom <= top) return false;  // thinner than a pixel: the rasteriser covers it better
    }
    SDL_Color col = a.color;
    v[0] = {{left, top}, col, {uL, vT}};
    v[1] = {{rightX, top}, col, {uR, vT}};
    v[2] = {{rightX, bottom}, col, {uR, vB}};
    v[3] = {{left, bottom}, col, {uL, vB}};
    return true;
}

}  // namespace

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
    bool invisible =
        corners[0].color.a == 0 && corners[1].color.a == 0 && corners[2].color.a == 0 && corners[3].color.a == 0;
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1 || invisible) {
        ++current_.culled;
        return;
    }
    if (texture) texture->markShown();
    // Software SDL copies upright rectangles on whole pixels; the other renderers draw them at their exact place.
    if (asUprightRectangle(out, software_)) ++current_.rectangles;
    commands_.push_back(
        {texture, texture ? texture->serial() : 0, blend, globalZ, static_cast<uint32_t>(vertices_.size())});
    vertices_.insert(vertices_.end(), out, out + 4);
}

// Drawing the frame

bool SdlRenderer::sameAsLastDrawn() const {
    if (invalid_ || !(viewport_ == drawnViewport_) || !(clear_ == drawnClear_)) return false;
    if (commands_ != drawnCommands_ || vertices_.size() != drawnVertices_.size()) return false;
    return vertices_.empty() ||
           std::memcmp(vertices_.data(), drawnVertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0;
}

void SdlRenderer::endFrame() {
    inFrame_ = false;
    if (++frameNumber_ % 30 == 0) TextureCache::instance().releaseHidden();
    if (!renderer_) {
        stats_ = current_;
        return;
    }
    if (sameAsLastDrawn()) {
        // Nothing moved: the target keeps the last frame, and presenting it again would only cost.
        current_.geometryCalls = 0;
        current_.presented = false;
        stats_ = current_;
        return;
    }
    invalid_ = false;
    drawnCommands_ = commands_;
    drawnVertices_ = vertices_;
    drawnViewport_ = viewport_;
    drawnClear_ = clear_;
    clearTarget();
    flush();
    current_.presented = true;
    stats_ = current_;
    present();
}

void SdlRenderer::flush() {
    if (commands_.empty()) return;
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
        for (std::size_t i = 0; i < n; ++i) std::copy_n(&vertices_[commands_[i].firstVertex], 4, &sorted_[i * 4]);
        verts = sorted_.data();
    }
    std::size_t start = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n || commands_[i].texture != commands_[start].texture ||
            commands_[i].blend != commands_[start].blend) {
            drawRun(commands_[start].texture, commands_[start].blend, verts + start * 4, i - start);
            start = i;
        }
    }
}

void SdlRenderer::drawRun(const Texture* texture, BlendMode blend, const SDL_Vertex* vertices, std::size_t quads) {
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = textureFor(*texture);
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
