// SPDX-License-Identifier: MIT
#pragma once
// Particle systems: emitters read from particle description files (XML property lists), simulated in
// update(dt) with their own random source and drawn as one batch of textured quads.

#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

/// Everything a description file sets. Angles in degrees (counter-clockwise from +x), colours 0..1.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;     // seconds; -1 emits for ever
    float emissionRate = 0;  // particles a second
    float life = 1, lifeVar = 0;
    float startSize = 1, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // end -1: keep the start size
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float angle = 0, angleVar = 0;
    Vec2 posVar;
    float rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;  // clockwise degrees
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode: particles circle in from the start radius to the end radius
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendMode blend = BlendMode::Normal;
};

class ParticleSystem : public Node {
public:
    /// Where emitted particles live: in the world (they stay put when the emitter moves), in the emitter's
    /// parent, or in the emitter itself (they move with it).
    enum class PositionType { Free, Relative, Grouped };

    /// A system from a description file. A missing or malformed file logs one line and gives an empty system
    /// that emits nothing (and removes itself at once when set to auto-remove).
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from description text; `folder` is where its texture file is looked for first.
    static ParticleSystem* createWithData(const std::string& plistText, const std::string& folder,
                                          const std::string& name);
    /// A system set up in code.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture);

    /// Two-phase set-up: the default look (anchor, cascading) of a fresh node.
    bool init() override;
    /// Emits, moves and ages the particles by `dt` seconds.
    void update(float dt) override;
    /// Queues this node's quads.
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    /// Starts emitting again from the beginning, dropping live particles.
    void resetSystem();
    /// Stops emitting; live particles play out.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return active_; }
    /// Live particles.
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Where live particle `index` is drawn, in the emitter's space (free particles left behind included).
    Vec2 particlePosition(int index) const;
    /// The most particles alive at once.
    int getTotalParticles() const { return config_.maxParticles; }
    /// Removes the system from its parent once it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// Replaces the particle picture (null: particles are simulated but not drawn).
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setBlendMode(BlendMode b) { config_.blend = b; }
    BlendMode getBlendMode() const { return config_.blend; }
    /// The description in use; changes apply to particles emitted afterwards.
    const ParticleConfig& config() const { return config_; }
    void setConfig(const ParticleConfig& c);
    /// Reseeds the system's own random source (each system has one; the C library's is left alone).
    void setRandomSeed(uint32_t seed) { random_ = seed ? seed : 0x9e3779b9u; }

private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, timeToLive;
        Vec2 dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    void emit();
    float random11();

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    PositionType positionType_ = PositionType::Free;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0, emitCounter_ = 0;
    uint32_t random_ = 0x2545f491u;
};

}  // namespace ov
