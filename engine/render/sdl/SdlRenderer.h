// SPDX-License-Identifier: MIT
#pragma once
// The SDL2 renderer: queues the frame's quads, orders them by global z, maps design units to pixels
// (letterboxed) and draws runs of equal texture and blend with one SDL_RenderGeometry call each; a frame
// equal to the last one drawn is neither drawn nor presented, and a frame that differs from it in a few places
// is drawn only there (on the accelerated renderers into a kept frame texture that each present copies out).
// Owns the SDL copies of textures it draws.

#include "render/Renderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace ov {

class Texture;
class SdlTextureStore;

/// Where the design area lands on the output: a uniform scale, centred, with black bars around it.
struct Viewport {
    Size design;  // design units shown (the visible size)
    Size output;  // output pixels
    float scale = 1;
    Vec2 offset;  // top left of the design area in pixels

    /// Design point (y up) to output pixel (y down).
    Vec2 designToPixel(Vec2 design) const;
    /// Output pixel (y down) to design point (y up); points on the bars fall outside the design area.
    Vec2 pixelToDesign(Vec2 pixel) const;
    /// Computes the letterbox fit of `design` into `output`.
    static Viewport fit(Size design, Size output);
    bool operator==(const Viewport&) const = default;
};

class SdlRenderer : public Renderer {
public:
    /// Draws through `renderer` (owned by the caller, who must outlive this object) onto `outputPixels`.
    SdlRenderer(SDL_Renderer* renderer, Size outputPixels);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Call when the window's drawable size changes.
    void setOutputSize(Size pixels);
    Size getOutputSize() const { return output_; }
    /// Fixes the design area shown; a zero size (the default) follows the director's visible size each frame.
    void setDesignSize(Size design);
    /// The design area shown in the current (or next) frame.
    Size getDesignSize() const;
    /// The current letterbox fit.
    Viewport viewport() const;
    /// Design point to output pixel, letterbox-aware.
    Vec2 designToPixel(Vec2 design) const { return viewport().designToPixel(design); }
    /// Output pixel (y down) to design point (y up), letterbox-aware; use it for mouse and touch input.
    Vec2 pixelToDesign(Vec2 pixel) const { return viewport().pixelToDesign(pixel); }
    /// Colour of the design area under everything (the bars stay black).
    void setClearColor(Color4B color) { clear_ = color; }
    /// The SDL renderer drawn through.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    /// True when SDL draws in software (its rectangle copies land on whole pixels).
    bool isSoftware() const { return software_; }
    /// The SDL copy of `texture`, uploaded on first use; nullptr if it cannot be made.
    SDL_Texture* textureFor(const Texture& texture);

    /// A rectangle of output pixels, right and bottom edges excluded.
    struct PixelBox {
        int x0, y0, x1, y1;
        uint64_t area() const { return uint64_t(x1 - x0) * uint64_t(y1 - y0); }
    };

    /// What the last finished frame sent to SDL.
    struct FrameStats {
        std::size_t quads = 0;             // quads queued
        std::size_t culled = 0;            // quads skipped as wholly off screen
        std::size_t geometryCalls = 0;     // SDL_RenderGeometry calls (one per run of equal texture and blend;
                                           // drawn in places, a picture cut by a rectangle's edge makes its own)
        std::size_t rectangles = 0;        // quads sent as upright rectangles, which SDL's software path copies
        bool presented = false;            // false when the frame equalled the last one and nothing was drawn
        bool whole = false;                // drawn whole rather than in the changed places only
        std::size_t damageRects = 0;       // places redrawn (zero when drawn whole or not at all)
        uint64_t pixels = 0;               // output pixels cleared and drawn over (all of them when whole)
        bool throughFrameTexture = false;  // drawn into the kept frame texture, then copied to the output
    };
    /// Counters of the last endFrame.
    const FrameStats& lastFrameStats() const { return stats_; }

    /// Starts a new queue.
    void beginFrame() override;
    /// Unless the queue equals the last frame drawn: clears the bars to black and the design area to the
    /// clear colour, draws the queue in runs, then presents. On the software renderer, when the quads that
    /// differ from the last frame cover little of the screen, only the rectangles around them are cleared
    /// and drawn again (the target keeps the rest); the picture is the one a whole frame would give.
    void endFrame() override;
    /// Off: every changed frame is drawn whole (to compare the two ways, and to measure them).
    void setDamageDrawing(bool on) { damageDrawing_ = on; }
    /// Off: an accelerated renderer draws straight onto its back buffer, every changed frame whole, as it did
    /// before it kept a frame texture (to measure the two). Drawn into the texture, a picture's edge that falls
    /// exactly on a pixel's centre may land on the other side of it (the texture's rows run bottom up).
    void setFrameTexture(bool on) { frameTextureOn_ = on; }
    /// The next frame is drawn and presented even if it equals the last one (the window was exposed).
    void invalidate() override { invalid_ = true; }
    bool lastFramePresented() const override { return stats_.presented; }
    /// Queues an untextured quad.
    void drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B color, float globalZ) override;
    /// Queues a quad in pixels, unless it is wholly off screen or fully transparent.
    void drawQuad(const Texture* texture, const QuadVertex (&corners)[4], BlendMode blend, float globalZ) override;

protected:
    /// For subclasses that create their SDL renderer first; they call attach().
    SdlRenderer();
    void attach(SDL_Renderer* renderer, Size outputPixels);
    /// Shows the frame; the window renderer presents, an offscreen one has nothing to do.
    virtual void present();
    /// Releases every renderer-side texture; subclasses that destroy the SDL renderer call it first.
    void releaseTextures();

private:
    struct Command {
        const Texture* texture;
        uint64_t serial;  // the texture's, so a new texture at a freed address is a change
        BlendMode blend;
        float globalZ;
        uint32_t firstVertex;
        bool operator==(const Command& o) const {
            return serial == o.serial && blend == o.blend && globalZ == o.globalZ && firstVertex == o.firstVertex;
        }
    };
    bool sameAsLastDrawn() const;
    void putInDrawOrder();
    PixelBox designArea() const;
    PixelBox boundsOf(const SDL_Vertex* quad) const;
    bool findDamage();
    void clearTarget();
    void indicesFor(std::size_t quads);
    void flush();
    void drawDamaged();
    void drawRun(const Texture* texture, BlendMode blend, const SDL_Vertex* vertices, std::size_t quads,
                 const PixelBox* clip);
    SDL_Texture* stretchedCopy(SDL_Texture* source, uint64_t serial, int sx, int sy, int sw, int sh, int w, int h);
    void releaseStretchedCopies(bool all);
    void updateViewport();
    bool frameTextureReady();
    void dropFrameTexture();

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::shared_ptr<SdlTextureStore> textures_;
    Size output_;
    Size fixedDesign_;
    Viewport viewport_;
    Color4B clear_{0, 0, 0, 255};
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;         // 4 per command, already in pixels
    std::vector<SDL_Vertex> sorted_;           // scratch for frames whose global z reorders the queue
    std::vector<PixelBox> damage_;             // where this frame differs from the last one drawn
    std::vector<PixelBox> boxes_;              // scratch: this frame's quads' bounds
    std::vector<SDL_Vertex> stretchVertices_;  // scratch: a run's quads, pointed at their stretched copies
    bool damageDrawing_ = true;
    // Pictures as SDL's software copy would stretch them to a size on screen, kept while they are drawn:
    // the copy onto the target is then one of equal sizes, which cuts at a clip edge without moving a pixel.
    struct StretchKey {
        uint64_t serial;
        int sx, sy, sw, sh, w, h;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        std::size_t operator()(const StretchKey& k) const;
    };
    struct Stretched {
        SDL_Texture* texture;
        uint64_t lastFrame;
        std::size_t bytes;
    };
    std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched_;
    std::size_t stretchedBytes_ = 0;
    std::vector<int> indices_;  // 0 1 2 0 2 3 per quad, shared by every run
    FrameStats stats_, current_;
    bool inFrame_ = false;
    // The last frame drawn, in drawing order, to tell an unchanged frame and where a changed one differs;
    // `invalid_` forces the next one whole.
    std::vector<Command> drawnCommands_;
    std::vector<SDL_Vertex> drawnVertices_;
    Viewport drawnViewport_;
    Color4B drawnClear_{0, 0, 0, 0};
    bool invalid_ = true;
    uint64_t frameNumber_ = 0;
    // On an accelerated renderer, whose back buffer holds nothing defined after a present: the frame kept
    // between frames, so only what changed needs drawing into it.
    SDL_Texture* frameTexture_ = nullptr;
    Size frameTextureSize_;
    bool frameTextureFailed_ = false;
    bool frameTextureOn_ = true;
};

}  // namespace ov
