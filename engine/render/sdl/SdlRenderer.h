// SPDX-License-Identifier: MIT
#pragma once
// The SDL2 renderer: queues the frame's quads, orders them by global z, maps design units to pixels
// (letterboxed) and draws runs of equal texture and blend with one SDL_RenderGeometry call each; a frame
// equal to the last one drawn is neither drawn nor presented. Owns the SDL copies of textures it draws.

#include "render/Renderer.h"

#include <cstdint>
#include <memory>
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

    /// What the last finished frame sent to SDL.
    struct FrameStats {
        std::size_t quads = 0;          // quads queued
        std::size_t culled = 0;         // quads skipped as wholly off screen
        std::size_t geometryCalls = 0;  // SDL_RenderGeometry calls (one per run of equal texture and blend)
        std::size_t rectangles = 0;     // quads sent as upright rectangles, which SDL's software path copies
        bool presented = false;         // false when the frame equalled the last one and nothing was drawn
    };
    /// Counters of the last endFrame.
    const FrameStats& lastFrameStats() const { return stats_; }

    /// Starts a new queue.
    void beginFrame() override;
    /// Unless the queue equals the last frame drawn: clears the bars to black and the design area to the
    /// clear colour, draws the queue in runs, then presents.
    void endFrame() override;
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
    void clearTarget();
    void flush();
    void drawRun(const Texture* texture, BlendMode blend, const SDL_Vertex* vertices, std::size_t quads);
    void updateViewport();

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::shared_ptr<SdlTextureStore> textures_;
    Size output_;
    Size fixedDesign_;
    Viewport viewport_;
    Color4B clear_{0, 0, 0, 255};
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;  // 4 per command, already in pixels
    std::vector<SDL_Vertex> sorted_;    // scratch for frames whose global z reorders the queue
    std::vector<int> indices_;          // 0 1 2 0 2 3 per quad, shared by every run
    FrameStats stats_, current_;
    bool inFrame_ = false;
    // The last frame drawn, to tell an unchanged frame; `invalid_` forces the next one.
    std::vector<Command> drawnCommands_;
    std::vector<SDL_Vertex> drawnVertices_;
    Viewport drawnViewport_;
    Color4B drawnClear_{0, 0, 0, 0};
    bool invalid_ = true;
    uint64_t frameNumber_ = 0;
};

}  // namespace ov
