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
    // On the software renderer its pixels are read back to make stretched copies, which needs streaming access
    // (there the texture is a plain surface either way).
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         image->width, image->height);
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
    releaseStretchedCopies(true);
    dropFrameTexture();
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

namespace {
// Past these the rectangles cost about what the whole frame does, and it is drawn whole.
constexpr std::size_t kMaxDamageQuads = 256;  // changed quads
constexpr std::size_t kMaxDamageRects = 24;   // rectangles after merging
constexpr double kWholeShare = 0.6;           // of the design area
// How far ahead the comparison looks for a quad that was inserted or removed before the next equal pair.
constexpr std::size_t kLookAhead = 32;

// Member by member: a float's bytes are not its value (+0 and -0 draw the same pixels).
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

bool sameQuad(const SDL_Vertex* a, uint64_t aSerial, BlendMode aBlend, const SDL_Vertex* b, uint64_t bSerial,
              BlendMode bBlend) {
    return aSerial == bSerial && aBlend == bBlend && sameVertex(a[0], b[0]) && sameVertex(a[1], b[1]) &&
           sameVertex(a[2], b[2]) && sameVertex(a[3], b[3]);
}
}  // namespace

bool SdlRenderer::sameAsLastDrawn() const {
    if (invalid_ || !(viewport_ == drawnViewport_) || !(clear_ == drawnClear_)) return false;
    if (commands_ != drawnCommands_ || vertices_.size() != drawnVertices_.size()) return false;
    return vertices_.empty() ||
           std::memcmp(vertices_.data(), drawnVertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0;
}

void SdlRenderer::putInDrawOrder() {
    // Global z first, scene-graph order within equal z; most frames have one z and need no sort.
    const std::size_t n = commands_.size();
    bool ordered = true;
    for (std::size_t i = 1; i < n && ordered; ++i) ordered = commands_[i - 1].globalZ <= commands_[i].globalZ;
    if (ordered) return;
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    sorted_.resize(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::copy_n(&vertices_[commands_[i].firstVertex], 4, &sorted_[i * 4]);
        commands_[i].firstVertex = static_cast<uint32_t>(i * 4);
    }
    vertices_.swap(sorted_);
}

SdlRenderer::PixelBox SdlRenderer::designArea() const {
    const int x0 = static_cast<int>(std::lround(viewport_.offset.x));
    const int y0 = static_cast<int>(std::lround(viewport_.offset.y));
    return {x0, y0, x0 + static_cast<int>(std::lround(viewport_.design.width * viewport_.scale)),
            y0 + static_cast<int>(std::lround(viewport_.design.height * viewport_.scale))};
}

SdlRenderer::PixelBox SdlRenderer::boundsOf(const SDL_Vertex* quad) const {
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, quad[i].position.x), maxX = std::max(maxX, quad[i].position.x);
        minY = std::min(minY, quad[i].position.y), maxY = std::max(maxY, quad[i].position.y);
    }
    // A pixel's margin all round: filtering and the rasteriser's edge rule may touch the pixel beyond an edge.
    const PixelBox area = designArea();
    PixelBox b{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
               static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
    b.x0 = std::max(b.x0, area.x0), b.y0 = std::max(b.y0, area.y0);
    b.x1 = std::min(b.x1, area.x1), b.y1 = std::min(b.y1, area.y1);
    return b;
}

namespace {
bool isEmpty(const SdlRenderer::PixelBox& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }
bool overlaps(const SdlRenderer::PixelBox& a, const SdlRenderer::PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
SdlRenderer::PixelBox unite(const SdlRenderer::PixelBox& a, const SdlRenderer::PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

bool SdlRenderer::findDamage() {
    // Quads are matched between the last frame and this one in drawing order; a pixel that only matched
    // quads cover is covered by the same quads in the same order in both frames, so it keeps its colour.
    // What is left unmatched, in either frame, is where the picture may differ.
    damage_.clear();
    const std::size_t n = drawnCommands_.size(), m = commands_.size();
    const SDL_Vertex* was = drawnVertices_.data();
    const SDL_Vertex* now = vertices_.data();
    std::size_t changed = 0;
    auto add = [&](const SDL_Vertex* quad) {
        ++changed;
        PixelBox b = boundsOf(quad);
        if (!isEmpty(b)) damage_.push_back(b);
    };
    auto same = [&](std::size_t i, std::size_t j) {
        return sameQuad(was + i * 4, drawnCommands_[i].serial, drawnCommands_[i].blend, now + j * 4,
                        commands_[j].serial, commands_[j].blend);
    };
    std::size_t i = 0, j = 0;
    while (i < n && j < m && changed <= kMaxDamageQuads) {
        if (same(i, j)) {
            ++i, ++j;
            continue;
        }
        std::size_t skipOld = 0, skipNew = 0;
        for (std::size_t k = 1; k <= kLookAhead && i + k < n && !skipOld; ++k)
            if (same(i + k, j)) skipOld = k;
        for (std::size_t k = 1; k <= kLookAhead && j + k < m && !skipNew; ++k)
            if (same(i, j + k)) skipNew = k;
        if (!skipOld && !skipNew) {
            add(was + i++ * 4);
            add(now + j++ * 4);
        } else if (skipOld && (!skipNew || skipOld <= skipNew)) {
            while (skipOld--) add(was + i++ * 4);
        } else {
            while (skipNew--) add(now + j++ * 4);
        }
    }
    while (i < n && changed <= kMaxDamageQuads) add(was + i++ * 4);
    while (j < m && changed <= kMaxDamageQuads) add(now + j++ * 4);
    if (changed > kMaxDamageQuads) return false;
    // Rectangles that overlap become one; then the pair whose union adds least, until few are left.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < damage_.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < damage_.size() && !merged; ++b)
                if (overlaps(damage_[a], damage_[b])) {
                    damage_[a] = unite(damage_[a], damage_[b]);
                    damage_[b] = damage_.back();
                    damage_.pop_back();
                    merged = true;
                }
    }
    while (damage_.size() > kMaxDamageRects) {
        std::size_t bestA = 0, bestB = 1;
        uint64_t bestCost = UINT64_MAX;
        for (std::size_t a = 0; a < damage_.size(); ++a)
            for (std::size_t b = a + 1; b < damage_.size(); ++b) {
                const uint64_t cost = unite(damage_[a], damage_[b]).area() - damage_[a].area() - damage_[b].area();
                if (cost < bestCost) bestCost = cost, bestA = a, bestB = b;
            }
        damage_[bestA] = unite(damage_[bestA], damage_[bestB]);
        damage_[bestB] = damage_.back();
        damage_.pop_back();
        // A union may now overlap a third rectangle; overlapping ones would be drawn twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t b = 0; b < damage_.size() && !merged; ++b)
                if (b != bestA && overlaps(damage_[bestA], damage_[b])) {
                    damage_[bestA] = unite(damage_[bestA], damage_[b]);
                    damage_[b] = damage_.back();
                    damage_.pop_back();
                    if (bestA == damage_.size()) bestA = b;
                    merged = true;
                }
        }
    }
    uint64_t pixels = 0;
    for (const PixelBox& b : damage_) pixels += b.area();
    return double(pixels) <= kWholeShare * double(designArea().area());
}

void SdlRenderer::endFrame() {
    inFrame_ = false;
    if (++frameNumber_ % 30 == 0) {
        TextureCache::instance().releaseHidden();
        releaseStretchedCopies(false);
    }
    if (!renderer_) {
        stats_ = current_;
        return;
    }
    putInDrawOrder();
    if (sameAsLastDrawn()) {
        // Nothing moved: the target keeps the last frame, and presenting it again would only cost.
        current_.geometryCalls = 0;
        current_.presented = false;
        stats_ = current_;
        return;
    }
    // SDL's software renderer keeps its target between presents; the GL renderers do not promise to, so they
    // draw into a frame texture of their own and copy it out whole.
    const bool throughTexture = !software_ && frameTextureOn_ && frameTextureReady();
    if (!throughTexture) dropFrameTexture();
    const bool inPlaces = damageDrawing_ && (software_ || throughTexture) && !invalid_ && viewport_ == drawnViewport_ &&
                          clear_ == drawnClear_ && findDamage();
    if (throughTexture) SDL_SetRenderTarget(renderer_, frameTexture_);
    invalid_ = false;
    drawnCommands_ = commands_;
    drawnVertices_ = vertices_;
    drawnViewport_ = viewport_;
    drawnClear_ = clear_;
    if (inPlaces) {
        drawDamaged();
    } else {
        damage_.clear();
        clearTarget();
        flush();
        current_.whole = true;
        current_.pixels = uint64_t(std::max(0.0f, output_.width)) * uint64_t(std::max(0.0f, output_.height));
    }
    if (throughTexture) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
        current_.throughFrameTexture = true;
    }
    current_.presented = true;
    stats_ = current_;
    present();
}

bool SdlRenderer::frameTextureReady() {
    const int w = static_cast<int>(output_.width), h = static_cast<int>(output_.height);
    if (frameTexture_ && frameTextureSize_ == output_) return true;
    dropFrameTexture();
    if (frameTextureFailed_ || w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frameTexture_) {
        // Drawn whole every frame then, as before: one line, and no second try.
        logLine("SdlRenderer: no frame texture (%s); every changed frame is drawn whole", SDL_GetError());
        frameTextureFailed_ = true;
        return false;
    }
    // Copied out pixel for pixel, replacing what the back buffer holds.
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeNearest);
    frameTextureSize_ = output_;
    invalid_ = true;  // a new texture holds nothing yet
    return true;
}

void SdlRenderer::dropFrameTexture() {
    if (!frameTexture_) return;
    SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    invalid_ = true;
}

void SdlRenderer::indicesFor(std::size_t n) {
    if (indices_.size() >= n * 6) return;
    std::size_t from = indices_.size() / 6;
    indices_.resize(n * 6);
    for (std::size_t q = from; q < n; ++q) {
        int b = static_cast<int>(q * 4);
        int* p = &indices_[q * 6];
        p[0] = b, p[1] = b + 1, p[2] = b + 2, p[3] = b, p[4] = b + 2, p[5] = b + 3;
    }
}

void SdlRenderer::flush() {
    if (commands_.empty()) return;
    std::size_t n = commands_.size();
    indicesFor(n);
    const SDL_Vertex* verts = vertices_.data();
    std::size_t start = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n || commands_[i].texture != commands_[start].texture ||
            commands_[i].blend != commands_[start].blend) {
            drawRun(commands_[start].texture, commands_[start].blend, verts + start * 4, i - start, nullptr);
            start = i;
        }
    }
}

void SdlRenderer::drawDamaged() {
    const std::size_t n = commands_.size();
    indicesFor(n);
    boxes_.resize(n);
    for (std::size_t q = 0; q < n; ++q) boxes_[q] = boundsOf(&vertices_[q * 4]);
    // The quads of one rectangle are packed together, so runs of one texture stay one call.
    for (const PixelBox& d : damage_) {
        SDL_Rect clip{d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0};
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        sorted_.clear();
        const Command* runStart = nullptr;
        auto drawPending = [&] {
            if (runStart && !sorted_.empty())
                drawRun(runStart->texture, runStart->blend, sorted_.data(), sorted_.size() / 4, &d);
            sorted_.clear();
        };
        for (std::size_t q = 0; q < n; ++q) {
            if (!overlaps(boxes_[q], d)) continue;
            const Command& c = commands_[q];
            if (runStart && (c.texture != runStart->texture || c.blend != runStart->blend)) drawPending();
            if (sorted_.empty()) runStart = &c;
            sorted_.insert(sorted_.end(), &vertices_[q * 4], &vertices_[q * 4] + 4);
        }
        drawPending();
        current_.pixels += d.area();
    }
    current_.damageRects = damage_.size();
}

// Stretched copies

namespace {
constexpr uint64_t kStretchedFrames = 60;           // frames a stretched copy is kept unused
constexpr std::size_t kStretchedBytes = 48u << 20;  // above this, only what the last frames drew is kept
}  // namespace

std::size_t SdlRenderer::StretchKeyHash::operator()(const StretchKey& k) const {
    uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull;
    return std::size_t(h ^ (h >> 29));
}

void SdlRenderer::releaseStretchedCopies(bool all) {
    const uint64_t keepFrom = stretchedBytes_ > kStretchedBytes
                                  ? frameNumber_ - std::min<uint64_t>(frameNumber_, 1)
                                  : frameNumber_ - std::min(frameNumber_, kStretchedFrames);
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (all || it->second.lastFrame < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            stretchedBytes_ -= it->second.bytes;
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::stretchedCopy(SDL_Texture* source, uint64_t serial, int sx, int sy, int sw, int sh, int w,
                                        int h) {
    const StretchKey key{serial, sx, sy, sw, sh, w, h};
    if (auto it = stretched_.find(key); it != stretched_.end()) {
        it->second.lastFrame = frameNumber_;
        return it->second.texture;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &tw, &th) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!copy) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(source, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from, tw, th, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Rect part{sx, sy, sw, sh};
            // The stretch SDL's own scaled copy makes before it blends the result onto the target.
            ok = a && b && SDL_SoftStretchLinear(a, &part, b, nullptr) == 0;
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
            SDL_UnlockTexture(copy);
        }
        SDL_UnlockTexture(source);
    }
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    stretched_.emplace(key, Stretched{copy, frameNumber_, bytes});
    stretchedBytes_ += bytes;
    return copy;
}

// Runs

void SdlRenderer::drawRun(const Texture* texture, BlendMode blend, const SDL_Vertex* vertices, std::size_t quads,
                          const PixelBox* clip) {
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = textureFor(*texture);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    auto geometry = [&](SDL_Texture* t, const SDL_Vertex* v, std::size_t n) {
        if (n == 0) return;
        ++current_.geometryCalls;
        if (SDL_RenderGeometry(renderer_, t, v, static_cast<int>(n * 4), indices_.data(), static_cast<int>(n * 6)) !=
            0) {
            static bool reported = false;  // one line, not one per frame
            if (!reported) logLine("SdlRenderer: SDL_RenderGeometry failed: %s", SDL_GetError());
            reported = true;
        }
    };
    // A GL rasteriser gives a pixel the same colour whatever the clip; only SDL's software copy needs help.
    if (!tex || !clip || !software_) {
        geometry(tex, vertices, quads);
        return;
    }
    // Drawn in a rectangle: an upright picture that its edge cuts and that is drawn at another size than its
    // texels goes through its stretched copy (SDL's scaled copy would cut it in proportion and round, moving
    // its pixels); the rest of the run goes to SDL as it comes, as in a whole frame.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float texW = float(tw), texH = float(th);
    // Quads that go through the same texture, stretched copy or not, stay one call.
    stretchVertices_.resize(quads * 4);
    SDL_Texture* segment = nullptr;
    std::size_t segmentStart = 0;
    for (std::size_t q = 0; q < quads; ++q) {
        const SDL_Vertex* v = vertices + q * 4;
        SDL_Vertex* out = &stretchVertices_[q * 4];
        std::copy_n(v, 4, out);
        const bool upright = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                             v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x &&
                             v[0].position.x < v[1].position.x && v[1].position.y < v[2].position.y &&
                             v[0].tex_coord.x < v[2].tex_coord.x && v[0].tex_coord.y < v[2].tex_coord.y &&
                             v[1].tex_coord.x == v[2].tex_coord.x && v[1].tex_coord.y == v[0].tex_coord.y &&
                             v[3].tex_coord.x == v[0].tex_coord.x && v[3].tex_coord.y == v[2].tex_coord.y &&
                             sameColor(v[0].color, v[1].color) && sameColor(v[0].color, v[2].color) &&
                             sameColor(v[0].color, v[3].color);
        SDL_Texture* use = tex;
        if (upright) {
            // The texels SDL's rectangle copy would take: cut to whole texels, then to the texture.
            int sx = int(v[0].tex_coord.x * texW), sy = int(v[0].tex_coord.y * texH);
            int sw = int(v[2].tex_coord.x * texW - float(sx)), sh = int(v[2].tex_coord.y * texH - float(sy));
            const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
            sw = std::min(sx + sw, tw) - x0, sh = std::min(sy + sh, th) - y0, sx = x0, sy = y0;
            const float fw = v[1].position.x - v[0].position.x, fh = v[2].position.y - v[1].position.y;
            const int w = int(fw), h = int(fh);
            const bool cut = v[0].position.x < float(clip->x0) || v[0].position.y < float(clip->y0) ||
                             v[2].position.x > float(clip->x1) || v[2].position.y > float(clip->y1);
            if (cut && sw > 0 && sh > 0 && w > 0 && h > 0 && (sw != w || sh != h) && float(w) == fw && float(h) == fh) {
                if (SDL_Texture* copy = stretchedCopy(tex, texture->serial(), sx, sy, sw, sh, w, h)) {
                    use = copy;
                    const SDL_FPoint corner[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int i = 0; i < 4; ++i) out[i].tex_coord = corner[i];
                }
            }
        }
        if (q > segmentStart && use != segment) {
            geometry(segment, &stretchVertices_[segmentStart * 4], q - segmentStart);
            segmentStart = q;
        }
        if (use != segment) {
            segment = use;
            if (use != tex) SDL_SetTextureBlendMode(use, mode);
        }
    }
    geometry(segment, &stretchVertices_[segmentStart * 4], quads - segmentStart);
}

}  // namespace ov
