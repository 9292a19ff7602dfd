// SPDX-License-Identifier: MIT
#include "particles/ParticleSystem.h"

#include "core/Base64.h"
#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/PropertyList.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace ov {
namespace {

// Builds particle emitters from property-list text or a ready configuration, moves their particles
// and draws each as a textured quad. The create functions apply the configuration before
// resetSystem, which decides from it whether emission runs. Each update emits what is due, then
// ages and moves the particles, dropping those whose time is up. Positions are kept relative to
// the emitter together with a start point, and the position type decides how draw and
// particlePosition combine the two. Random variation comes from a generator held by each system.
constexpr int kMostParticles = 20000;  // a hostile file cannot ask for unbounded memory
constexpr float kPi = 3.14159265358979f;
constexpr float kRad = kPi / 180.0f;

// Inflates gzip or zlib data; plain bytes come back as they are.
bool inflateIfPacked(const std::string& in, std::string& out) {
    auto* b = reinterpret_cast<const unsigned char*>(in.data());
    // Gzip starts with the bytes 1f 8b. A zlib header read as a big-endian 16-bit number is a
    // multiple of 31, for example 0x789c = 30876 = 31 * 996, which helps tell it from plain data
    // that begins with 0x78.
    bool gzip = in.size() > 2 && b[0] == 0x1f && b[1] == 0x8b;
    bool zlib = in.size() > 2 && b[0] == 0x78 && ((b[0] << 8) | b[1]) % 31 == 0;
    if (!gzip && !zlib) {
        out = in;
        return true;
    }
    z_stream s{};
    // Adding 16 to the window bits makes zlib expect a gzip wrapper instead of its own.
    if (inflateInit2(&s, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(b);
    s.avail_in = static_cast<uInt>(in.size());
    out.clear();
    char buf[16384];
    int rc;
    do {
        s.next_out = reinterpret_cast<Bytef*>(buf);
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        // Truncated input ends here too: once inflate can make no progress it returns Z_BUF_ERROR,
        // so the loop cannot spin.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, sizeof buf - s.avail_out);
        if (out.size() > (64u << 20)) break;  // no picture of ours is that large
    } while (rc != Z_STREAM_END);
    inflateEnd(&s);
    // Output counts only when the stream reached its end; a partial result is cleared so the
    // caller cannot use it.
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

// Each channel falls back on its own, so a file may give only some of the four.
Color4F colorOf(const PlistValue& d, const char* prefix, Color4F fallback) {
    std::string p = prefix;
    return Color4F(float(d.number(p + "Red", fallback.r)), float(d.number(p + "Green", fallback.g)),
                   float(d.number(p + "Blue", fallback.b)), float(d.number(p + "Alpha", fallback.a)));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Run after the values are narrowed to float, because a double such as 1e39 is finite in the file
// but exceeds float's largest value, about 3.4e38. An infinite speed or gravity would carry
// through to the particle positions.
bool finiteConfig(const ParticleConfig& c) {
    const float values[] = {c.duration,     c.emissionRate, c.life,       c.lifeVar,  c.startSize,
                            c.startSizeVar, c.endSize,      c.endSizeVar, c.angle,    c.angleVar,
                            c.speed,        c.speedVar,     c.gravity.x,  c.gravity.y};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    FileUtils& fu = FileUtils::instance();
    std::string path = fu.fullPathFor(plistFile);
    std::string text;
    if (!fu.readFile(path, text) || text.empty()) {
        logLine("ParticleSystem: cannot read particle file '%s'", plistFile.c_str());
        // A failed read still returns a new system, with no configuration or texture applied, so
        // the caller gets a node and not null.
        return createAuto<ParticleSystem>();
    }
    auto slash = path.rfind('/');
    // The folder keeps its trailing slash so a file name can be appended directly: "fx/fire.plist"
    // gives "fx/", and a path without a slash gives an empty folder.
    return createWithData(text, slash == std::string::npos ? "" : path.substr(0, slash + 1), plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    ParticleSystem* ps = createAuto<ParticleSystem>();
    ps->setConfig(config);
    ps->texture_ = texture;
    // Must follow setConfig, since it reads the particle limit and emission rate to decide whether
    // the system is active.
    ps->resetSystem();
    return ps;
}

ParticleSystem* ParticleSystem::createWithData(const std::string& plistText, const std::string& folder,
                                               const std::string& name) {
    ParticleSystem* ps = createAuto<ParticleSystem>();
    PlistValue d;
    std::string error;
    // maxParticles is the key that marks a dictionary as a particle description; without it the
    // system is returned unconfigured.
    if (!PropertyList::parse(plistText, d, error) || !d.isDict() || !d.find("maxParticles")) {
        logLine("ParticleSystem: particle file '%s' is malformed (%s)", name.c_str(),
                error.empty() ? "no particle dictionary" : error.c_str());
        return ps;
    }
    for (const auto& [key, value] : d.entries()) {
        // Only numeric entries are tested, so text such as the texture name passes through.
        bool numeric = value.kind() == PlistValue::Kind::Real || value.kind() == PlistValue::Kind::Integer;
        if (numeric && std::isnan(value.number(NAN))) {
            logLine("ParticleSystem: particle file '%s' has a bad number for \"%s\"", name.c_str(), key.c_str());
            return ps;
        }
    }
    ParticleConfig c;
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // A request for 50000 gives 20000.
    c.maxParticles = int(std::clamp(d.number("maxParticles", 0), 0.0, double(kMostParticles)));
    c.mode = d.number("emitterType", 0) == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    c.duration = float(d.number("duration", -1));
    c.life = float(d.number("particleLifespan", 1));
    c.lifeVar = float(d.number("particleLifespanVariance", 0));
    // Without an explicit rate, particles are replaced as fast as they expire: 100 particles
    // living 2 seconds need 50 a second. A life of zero or less gives rate 0, which leaves the
    // system inactive.
    c.emissionRate = d.find("emissionRate") ? float(d.number("emissionRate", 0))
                     : c.life > 0           ? float(c.maxParticles) / c.life
                                            : 0;
    c.startSize = float(d.number("startParticleSize", 1));
    c.startSizeVar = float(d.number("startParticleSizeVariance", 0));
    // -1, also the default, means the particle keeps its start size; emit tests for exactly this
    // value.
    c.endSize = float(d.number("finishParticleSize", -1));
    c.endSizeVar = float(d.number("finishParticleSizeVariance", 0));
    c.startColor = colorOf(d, "startColor", Color4F(1, 1, 1, 1));
    c.startColorVar = colorOf(d, "startColorVariance", Color4F(0, 0, 0, 0));
    c.endColor = colorOf(d, "finishColor", Color4F(1, 1, 1, 0));
    c.endColorVar = colorOf(d, "finishColorVariance", Color4F(0, 0, 0, 0));
    c.angle = float(d.number("angle", 0));
    c.angleVar = float(d.number("angleVariance", 0));
    c.posVar = Vec2(float(d.number("sourcePositionVariancex", 0)), float(d.number("sourcePositionVariancey", 0)));
    c.rotationStart = float(d.number("rotationStart", 0));
    c.rotationStartVar = float(d.number("rotationStartVariance", 0));
    c.rotationEnd = float(d.number("rotationEnd", 0));
    c.rotationEndVar = float(d.number("rotationEndVariance", 0));
    c.gravity = Vec2(float(d.number("gravityx", 0)), float(d.number("gravityy", 0)));
    c.speed = float(d.number("speed", 0));
    c.speedVar = float(d.number("speedVariance", 0));
    c.radialAccel = float(d.number("radialAcceleration", 0));
    c.radialAccelVar = float(d.number("radialAccelVariance", 0));
    c.tangentialAccel = float(d.number("tangentialAcceleration", 0));
    c.tangentialAccelVar = float(d.number("tangentialAccelVariance", 0));
    // In radius mode particles start at the file's maxRadius and travel to its minRadius.
    c.startRadius = float(d.number("maxRadius", 0));
    c.startRadiusVar = float(d.number("maxRadiusVariance", 0));
    c.endRadius = float(d.number("minRadius", 0));
    c.endRadiusVar = float(d.number("minRadiusVariance", 0));
    c.rotatePerSecond = float(d.number("rotatePerSecond", 0));
    c.rotatePerSecondVar = float(d.number("rotatePerSecondVariance", 0));
    // Only a destination factor of 1 selects additive blending; other values, or none, give normal
    // blending.
    c.blend = d.number("blendFuncDestination", 771) == 1 ? BlendMode::Additive : BlendMode::Normal;
    if (!finiteConfig(c)) {
        logLine("ParticleSystem: particle file '%s' has numbers out of range", name.c_str());
        return ps;
    }
    // Compared as read: a huge number in the file must not be squeezed into an int.
    const double positionType = d.number("positionType", 0);
    ps->positionType_ = positionType == 1   ? PositionType::Relative
                        : positionType == 2 ? PositionType::Grouped
                                            : PositionType::Free;
    // The tool's source position is where the emitter stands; the game moves it with setPosition.
    ps->setPosition(float(d.number("sourcePositionx", 0)), float(d.number("sourcePositiony", 0)));

    // The picture: a file beside the description (or on the search paths), else the embedded data.
    std::string file = d.string("textureFileName");
    Texture* texture = nullptr;
    std::string tried;
    if (!file.empty()) {
        std::string p = folder + file;
        // The description's own folder wins; the bare name is tried only when nothing is there.
        if (!FileUtils::instance().isFileExist(p)) p = file;
        if (FileUtils::instance().isFileExist(p)) texture = TextureCache::instance().addImage(p);
        tried = file;
    }
    std::string data = d.string("textureImageData");
    if (!texture && !data.empty()) {
        // A description without a texture name gets a key made from its own folder and name, so
        // embedded pictures from different files do not share a cache entry.
        std::string key = file.empty() ? folder + name + "#texture" : file;
        texture = TextureCache::instance().getTextureForKey(key);
        if (!texture) {
            // Reached only when the cache has no entry for the key. The text is stripped of
            // whitespace, since property lists often wrap long data over lines, then
            // base64-decoded and unpacked if compressed.
            std::string packed, png, compact;
            for (char ch : data)
                if (!std::isspace(static_cast<unsigned char>(ch))) compact.push_back(ch);
            if (base64Decode(compact, packed) && inflateIfPacked(packed, png))
                texture = TextureCache::instance().addTexture(key, Texture::createWithImageData(png, name));
            else
                logLine("ParticleSystem: particle file '%s' has broken embedded texture data", name.c_str());
        }
    } else if (!texture) {
        logLine("ParticleSystem: particle file '%s' has no usable texture%s%s", name.c_str(), tried.empty() ? "" : ": ",
                tried.c_str());
    }
    // Applied even when no texture was found: the system then emits and ages particles, but draw
    // returns early.
    ps->setConfig(c);
    ps->texture_ = texture;
    ps->resetSystem();
    return ps;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    // A different stream per system; tests that need a fixed one call setRandomSeed.
    setRandomSeed(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4) * 2654435761u);
    scheduleUpdate();
    return true;
}

void ParticleSystem::setConfig(const ParticleConfig& c) {
    config_ = c;
    // Clamped here as well because configurations passed in by code do not go through the file
    // reader.
    config_.maxParticles = std::clamp(c.maxParticles, 0, kMostParticles);
    // Room for the full limit is taken up front, so push_back in emit does not have to reallocate
    // while the system runs.
    particles_.reserve(config_.maxParticles);
    if (int(particles_.size()) > config_.maxParticles) particles_.resize(config_.maxParticles);
}

// Gives a value from -1 to 1 to scale a variance by; a state of 2147483648 gives 0. Each call
// advances the stream, so adding or removing calls changes what a fixed seed produces. Xorshift
// maps zero to zero, so the state must not be zero.
float ParticleSystem::random11() {
    // xorshift32
    uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    return float(x) * (2.0f / 4294967296.0f) - 1.0f;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    // update divides by emissionRate whenever the system is active, so a zero or negative rate
    // must leave it inactive.
    active_ = config_.maxParticles > 0 && config_.emissionRate > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Ends emission only. Live particles stay and run out in later updates.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p{};
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    p.pos = Vec2(c.posVar.x * random11(), c.posVar.y * random11());
    Color4F s(clamp01(c.startColor.r + c.startColorVar.r * random11()),
              clamp01(c.startColor.g + c.startColorVar.g * random11()),
              clamp01(c.startColor.b + c.startColorVar.b * random11()),
              clamp01(c.startColor.a + c.startColorVar.a * random11()));
    Color4F e(
        clamp01(c.endColor.r + c.endColorVar.r * random11()), clamp01(c.endColor.g + c.endColorVar.g * random11()),
        clamp01(c.endColor.b + c.endColorVar.b * random11()), clamp01(c.endColor.a + c.endColorVar.a * random11()));
    // A particle with no lifetime would divide by zero in the rates below. It still expires, as
    // its timeToLive stays 0.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = s;
    // Changes are stored per second so update needs only a multiply by dt: alpha going from 1 to 0
    // over 2 seconds gives -0.5.
    p.deltaColor = Color4F((e.r - s.r) / ttl, (e.g - s.g) / ttl, (e.b - s.b) / ttl, (e.a - s.a) / ttl);
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    float endSize = c.endSize == -1 ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / ttl;
    float r0 = c.rotationStart + c.rotationStartVar * random11();
    float r1 = c.rotationEnd + c.rotationEndVar * random11();
    p.rotation = r0;
    p.deltaRotation = (r1 - r0) / ttl;
    // Free particles remember the emitter's world position and relative ones its position in the
    // parent, so later moves can be compensated. Grouped ones need no start point because they
    // move with the emitter.
    if (positionType_ == PositionType::Free)
        p.startPos = convertToWorldSpace({0, 0});
    else if (positionType_ == PositionType::Relative)
        p.startPos = getPosition();
    float a = (c.angle + c.angleVar * random11()) * kRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * random11();
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * random11();
        float endRadius = c.endRadius + c.endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / ttl;
        p.angle = a;
        // Converted to radians per second, despite the field's name, to match p.angle in update.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        float rate = 1.0f / config_.emissionRate;
        // Time is not banked while the system is full, so a long full spell does not build up a
        // burst for when room appears.
        if (int(particles_.size()) < config_.maxParticles) emitCounter_ += dt;
        // The remainder carries over: at 10 a second, a dt of 0.25 emits two particles and leaves
        // about 0.05 for the next update.
        while (int(particles_.size()) < config_.maxParticles && emitCounter_ > 0 && emitCounter_ >= rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // A duration of -1 emits without end. Otherwise stopSystem ends emission once the time is
        // passed.
        if (config_.duration != -1 && elapsed_ > config_.duration) stopSystem();
    }
    const bool gravity = config_.mode == ParticleConfig::Mode::Gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so the moved particle is handled in this pass too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            // The emitter is at the origin of p.pos, so this direction points away from it. The
            // tangential one is the same vector turned a quarter turn counterclockwise.
            Vec2 radial = p.pos.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity is updated before position, so this step's acceleration already affects
            // this step's movement.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is recomputed from angle and radius. The minus signs put angle 0 on the
            // left: a radius of 10 gives (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Waits for the last particle to fade after emission has ended, so an endless emitter stays
    // until it is stopped.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Removed from inside its own update: the pool keeps it alive until the frame is over.
        retain();
        autorelease();
        removeFromParent(true);
    }
}

// Undoes the emitter's movement since the particle was emitted. If a free one is at (5, 0) and the
// emitter has since moved 20 to the right in the world, the result is (-15, 0). An index out of
// range gives a default Vec2.
Vec2 ParticleSystem::particlePosition(int index) const {
    if (index < 0 || index >= int(particles_.size())) return {};
    const Particle& p = particles_[index];
    if (positionType_ == PositionType::Free) return p.pos + (p.startPos - convertToWorldSpace({0, 0}));
    if (positionType_ == PositionType::Relative) return p.pos + (p.startPos - getPosition());
    return p.pos;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || particles_.empty()) return;
    Vec2 origin = toWorld.apply({0, 0});
    // The square root of the determinant is one scale for both axes: 2 by 2 gives 2, and 4 by 1
    // also gives 2, so quads stay square under uneven scaling. The absolute value allows for
    // mirrored nodes.
    float scale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    Vec2 here = getPosition();
    float opacity = getDisplayedOpacity() / 255.0f;
    Color3B tint = getDisplayedColor();
    float z = getGlobalZOrder();
    for (const Particle& p : particles_) {
        Vec2 centre;
        if (positionType_ == PositionType::Free)
            centre = toWorld.apply(p.pos) + (p.startPos - origin);
        else if (positionType_ == PositionType::Relative)
            centre = toWorld.apply(p.pos + (p.startPos - here));
        else
            centre = toWorld.apply(p.pos);
        float half = p.size * scale * 0.5f;
        float rad = -p.rotation * kRad;  // clockwise
        // Both already include the half size, so the corners below are sums and differences: at
        // rotation 0, sn is 0 and they lie half a side from the centre.
        float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        // Clamped before scaling so the result fits a byte; 0.5 at full tint gives 127.5, rounded
        // to 128.
        auto channel = [](float v, float k) { return uint8_t(std::lround(clamp01(v) * k * 255.0f)); };
        Color4B col(channel(p.color.r, tint.r / 255.0f), channel(p.color.g, tint.g / 255.0f),
                    channel(p.color.b, tint.b / 255.0f), channel(p.color.a, opacity));
        // Corners go bottom left, bottom right, top right, top left with y up. The texture's v
        // runs the other way, so the bottom corners take v = 1.
        QuadVertex q[4] = {
            {{centre.x - cs + sn, centre.y - sn - cs}, col, {0, 1}},
            {{centre.x + cs + sn, centre.y + sn - cs}, col, {1, 1}},
            {{centre.x + cs - sn, centre.y + sn + cs}, col, {1, 0}},
            {{centre.x - cs - sn, centre.y - sn + cs}, col, {0, 0}},
        };
        renderer.drawQuad(texture_.get(), q, config_.blend, z);
    }
}

}  // namespace ov
