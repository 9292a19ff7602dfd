// SPDX-License-Identifier: MIT
// Particle systems: description files, emission, motion, position types, textures, bad files, randomness.
#include "MediaFixtures.h"
#include "core/Base64.h"
#include "harness/Harness.h"
#include "particles/ParticleSystem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <map>

namespace ov {
namespace {

using namespace test;

// Writes particle descriptions as plist files, loads them, steps the engine's time and checks
// counts, positions and drawn pixels. Tests mostly take the values of steady(), change a few keys
// and pass them to make(), which writes them through describe() and loads the result with a fixed
// seed. Systems are added to the scene that SetUp starts before any time is stepped. describe()
// puts each map value into a <real> element whatever its text, so bad numbers reach the reader
// too; `extra` is raw XML for entries of other types, such as the texture name.
std::string describe(const std::map<std::string, std::string>& values, const std::string& extra = "") {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const auto& [k, v] : values) s += "<key>" + k + "</key><real>" + v + "</real>";
    return s + extra + "</dict></plist>";
}

// A steady emitter: one white particle a second that lives 100 s, 40 units wide, still.
std::map<std::string, std::string> steady() {
    // The lifespan of 100 s outlasts the steps taken in these tests, so unless a test shortens it
    // no particle dies and counts depend on births alone. Blend values 770 and 771 are read as
    // BlendMode::Normal; ReadsTheDescription changes the second to 1 and gets Additive.
    return {{"maxParticles", "10"},         {"duration", "-1"},          {"particleLifespan", "100"},
            {"emissionRate", "1"},          {"startParticleSize", "40"}, {"finishParticleSize", "-1"},
            {"startColorRed", "1"},         {"startColorGreen", "1"},    {"startColorBlue", "1"},
            {"startColorAlpha", "1"},       {"finishColorRed", "1"},     {"finishColorGreen", "1"},
            {"finishColorBlue", "1"},       {"finishColorAlpha", "1"},   {"blendFuncSource", "770"},
            {"blendFuncDestination", "771"}};
}

std::string gzip(const std::string& in) {
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format.
    deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Output space is fixed up front because deflate is called once, with Z_FINISH. The 256 spare
    // bytes hold the header and trailer and the slight growth of small inputs that do not
    // compress; the string is then cut to total_out.
    std::string out(in.size() + 256, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = h.writableDir();
        writeSolidPng(dir + "dot.png", 8, 8, Color4B(255, 255, 255, 255));
        scene = Scene::create();
        Director::instance().runScene(scene);
        // A frame passes after runScene, so the scene is in place before a test adds systems to
        // it.
        h.stepFrames(1);
    }
    // The texture cache is process-wide and would otherwise keep this test's pictures.
    void TearDown() override { TextureCache::instance().removeAllTextures(); }
    // Each call overwrites p.plist, so a second system can be made once the first is loaded. The
    // seed is set before any time passes, which makes the random spread the same on every run; a
    // test may still replace it.
    ParticleSystem* make(const std::map<std::string, std::string>& v,
                         const std::string& extra = "<key>textureFileName</key><string>dot.png</string>") {
        writeBytes(dir + "p.plist", describe(v, extra));
        ParticleSystem* ps = ParticleSystem::create(dir + "p.plist");
        ps->setRandomSeed(7);
        return ps;
    }
    Harness h;
    std::string dir;
    Scene* scene = nullptr;
};

TEST_F(Particles, ReadsTheDescription) {
    auto v = steady();
    v.erase("emissionRate");
    v["particleLifespan"] = "0.5";
    // Type 1 selects Radius mode, in which maxRadius is read as the start radius and minRadius as
    // the end radius.
    v["emitterType"] = "1";
    v["maxRadius"] = "80";
    v["minRadius"] = "10";
    v["blendFuncDestination"] = "1";
    v["gravityy"] = "-30";
    ParticleSystem* ps = make(v);
    const ParticleConfig& c = ps->config();
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_FLOAT_EQ(c.emissionRate, 20);  // maxParticles / particleLifespan without an emissionRate key
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c.startRadius, 80);
    EXPECT_FLOAT_EQ(c.endRadius, 10);
    EXPECT_FLOAT_EQ(c.gravity.y, -30);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_NE(ps->getTexture(), nullptr);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(make(steady())->config().blend, BlendMode::Normal);
}

TEST_F(Particles, PositionTypeIsReadAsGivenAndAHugeNumberMeansFree) {
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass for Relative. Converting
    // 1e300 straight to an int is undefined in C++, so the range has to be checked before the
    // conversion.
    const std::pair<const char*, ParticleSystem::PositionType> cases[] = {
        {"0", ParticleSystem::PositionType::Free},      {"1", ParticleSystem::PositionType::Relative},
        {"2", ParticleSystem::PositionType::Grouped},   {"1e300", ParticleSystem::PositionType::Free},
        {"-1e300", ParticleSystem::PositionType::Free}, {"4294967297", ParticleSystem::PositionType::Free},
    };
    for (const auto& [text, type] : cases) {
        auto v = steady();
        v["positionType"] = text;
        EXPECT_EQ(make(v)->getPositionType(), type) << text;
    }
}

TEST_F(Particles, EmitsAtItsRateUpToItsMaximum) {
    ParticleSystem* ps = make(steady());
    scene->addChild(ps);
    // Births fall on whole seconds, so 3.5 s gives three, with half a second of margin against
    // rounding. Twenty seconds more would make 23, but maxParticles holds the count at 10.
    h.stepSeconds(3.5f);
    EXPECT_EQ(ps->getParticleCount(), 3);
    h.stepSeconds(20);
    EXPECT_EQ(ps->getParticleCount(), 10);
}

TEST_F(Particles, StopsAfterItsDurationAndRemovesItselfWhenDone) {
    auto v = steady();
    v["duration"] = "0.5";
    // At 100 a second the limit of 10 is reached after about 0.1 s. Those particles live for 1 s,
    // past the end of emission at 0.5 s, so none is replaced.
    v["emissionRate"] = "100";
    v["particleLifespan"] = "1";
    ParticleSystem* ps = make(v);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    // Keeps the system alive after the scene lets go of it, so its count and parent can still be
    // read.
    RefPtr<ParticleSystem> watch = ps;
    h.stepSeconds(0.6f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 10);
    // Emission has ended, but the system must stay in the scene while particles are still alive.
    EXPECT_EQ(ps->getParent(), scene);
    h.stepSeconds(1.0f);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Particles, ResetAndStop) {
    ParticleSystem* ps = make(steady());
    scene->addChild(ps);
    h.stepSeconds(2.5f);
    // Stopping ends births and leaves living particles alone: the two born by 2.5 s are still
    // there 2 s later. Resetting clears them and starts emission at once, with no frame in
    // between.
    ps->stopSystem();
    h.stepSeconds(2);
    EXPECT_EQ(ps->getParticleCount(), 2);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(Particles, GravityAndSpeedMoveParticles) {
    auto v = steady();
    v["gravityy"] = "-100";
    v["speed"] = "50";
    v["angle"] = "0";  // to the right
    ParticleSystem* ps = make(v);
    scene->addChild(ps);
    h.stepSeconds(1.05f);  // the first particle is born at 1 s
    ASSERT_EQ(ps->getParticleCount(), 1);
    h.stepSeconds(1);
    Vec2 p = ps->particlePosition(0);
    // At an age of about 1.05 s the particle should be 52.5 to the right and 55.1 down. The
    // tolerances leave room for motion worked out frame by frame.
    EXPECT_NEAR(p.x, 50 * 1.05, 6);
    EXPECT_NEAR(p.y, -0.5 * 100 * 1.05 * 1.05, 8);
}

TEST_F(Particles, RadiusModeCirclesFromTheStartRadius) {
    auto v = steady();
    v["emitterType"] = "1";
    // Equal start and end radii keep the distance at 100 however far the particle has turned.
    v["maxRadius"] = "100";
    v["minRadius"] = "100";
    v["rotatePerSecond"] = "90";
    ParticleSystem* ps = make(v);
    scene->addChild(ps);
    h.stepSeconds(1.5f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    EXPECT_NEAR(ps->particlePosition(0).length(), 100, 0.5);
}

TEST_F(Particles, FreeParticlesStayWhereTheyWereEmittedGroupedOnesFollow) {
    HeadlessRenderer r({720, 1280});
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expectLit, expectDark;
    };
    // The particle is born with the emitter at (200, 200), which then moves to (500, 500). A Free
    // particle is lit at the old place and a Grouped one at the new; the other place must be dark.
    const Case cases[] = {
        {ParticleSystem::PositionType::Free, {200, 200}, {500, 500}},
        {ParticleSystem::PositionType::Grouped, {500, 500}, {200, 200}},
    };
    for (const auto& c : cases) {
        scene->removeAllChildren();
        ParticleSystem* ps = make(steady());
        ps->setPositionType(c.type);
        ps->setPosition(200, 200);
        scene->addChild(ps);
        h.stepSeconds(1.05f);
        ASSERT_EQ(ps->getParticleCount(), 1);
        ps->setPosition(500, 500);
        // Stopped before drawing, so the picture shows only the particle born before the move.
        ps->stopSystem();
        drawFrames(h, r);
        EXPECT_EQ(at(r, c.expectLit.x, c.expectLit.y), Color4B(255, 255, 255, 255)) << int(c.type);
        EXPECT_EQ(at(r, c.expectDark.x, c.expectDark.y), Color4B(0, 0, 0, 255)) << int(c.type);
    }
}

TEST_F(Particles, SetTextureReplacesThePicture) {
    HeadlessRenderer r({720, 1280});
    ParticleSystem* ps = make(steady());
    ps->setPosition(360, 640);
    scene->addChild(ps);
    h.stepSeconds(1.05f);
    // Swapped after the birth, so a particle already alive must take the new picture. Its colour
    // is white, which leaves the red unchanged.
    ps->setTexture(TextureCache::instance().addImage(writeSolidPng(dir + "red.png", 4, 4, Color4B(255, 0, 0, 255))));
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), Color4B(255, 0, 0, 255));
    EXPECT_EQ(r.lastFrameStats().geometryCalls, 1u);
}

TEST_F(Particles, EmbeddedTextureDataPlainOrGzipped) {
    // A size of 6 x 3 cannot be mistaken for the 8 x 8 dot.png.
    std::string png = readBytes(writeSolidPng(dir + "embedded.png", 6, 3, Color4B(1, 2, 3, 255)));
    struct Case {
        const char* name;
        std::string data;
        bool ok;
    };
    const Case cases[] = {
        {"gzip", base64Encode(gzip(png)), true},
        {"plain", base64Encode(png), true},
        {"not base64", "@@@@", false},
        {"truncated gzip", base64Encode(gzip(png).substr(0, 20)), false},
    };
    for (const auto& c : cases) {
        // Every row loads the same p.plist, so a texture cached by an earlier row must not be
        // found in place of this row's data.
        TextureCache::instance().removeAllTextures();
        LogCapture log;
        ParticleSystem* ps = make(steady(), "<key>textureImageData</key><string>" + c.data + "</string>");
        EXPECT_EQ(ps->getTexture() != nullptr, c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(ps->getTexture()->getContentSize(), Size(6, 3)) << c.name;
        else
            EXPECT_EQ(log.count("p.plist"), 1) << c.name;
    }
}

TEST_F(Particles, BadFilesLogOneLineAndGiveAnEmptySystem) {
    struct Case {
        const char* file;
        std::string text;
    };
    // An empty text leaves the file unwritten. The others are unclosed XML, a missing
    // maxParticles, a "nan" that is no usable value, and a word where a number belongs.
    const Case cases[] = {
        {"missing.plist", ""},
        {"notxml.plist", "<plist><dict><key>maxParticles"},
        {"nomax.plist", describe({{"duration", "1"}})},
        {"nan.plist", describe({{"maxParticles", "5"}, {"particleLifespan", "nan"}})},
        {"word.plist", describe({{"maxParticles", "5"}, {"speed", "fast"}})},
    };
    for (const auto& c : cases) {
        if (!c.text.empty()) writeBytes(dir + c.file, c.text);
        LogCapture log;
        RefPtr<ParticleSystem> ps = ParticleSystem::create(dir + c.file);  // held: it removes itself
        ASSERT_NE(ps.get(), nullptr) << c.file;
        EXPECT_EQ(log.lines.size(), 1u) << c.file;
        EXPECT_EQ(log.count(c.file), 1) << c.file;
        EXPECT_FALSE(ps->isActive()) << c.file;
        // A system that never became active must still count as finished, so it leaves the scene
        // within the two frames.
        ps->setAutoRemoveOnFinish(true);
        scene->addChild(ps.get());
        h.stepFrames(2);
        EXPECT_EQ(ps->getParticleCount(), 0) << c.file;
        EXPECT_EQ(scene->getChildrenCount(), 0u) << c.file;
    }
}

TEST_F(Particles, MissingTextureStillSimulatesButDrawsNothing) {
    HeadlessRenderer r({72, 128});
    LogCapture log;
    ParticleSystem* ps = make(steady(), "<key>textureFileName</key><string>gone.png</string>");
    // The missing picture is reported while loading, before any time is stepped. Only drawing
    // depends on it: a particle is still born at 1 s, yet no quad is drawn.
    EXPECT_EQ(log.count("gone.png"), 1);
    scene->addChild(ps);
    h.stepSeconds(1.05f);
    drawFrames(h, r);
    EXPECT_EQ(ps->getParticleCount(), 1);
    EXPECT_EQ(r.lastFrameStats().quads, 0u);
}

TEST_F(Particles, UseTheirOwnRandomSourceNotTheGames) {
    auto v = steady();
    v["emissionRate"] = "60";
    v["maxParticles"] = "100";
    // Variance in angle and speed makes the particles depend on random numbers, without which the
    // test would prove nothing.
    v["angleVariance"] = "180";
    v["speed"] = "10";
    v["speedVariance"] = "5";
    // lrand48 has one state for the whole process. Its first number after seed 1234 is noted and
    // the seed set again, so a single draw by the particles would change what the check below
    // reads.
    srand48(1234);
    long expected = lrand48();
    srand48(1234);
    ParticleSystem* a = make(v);
    ParticleSystem* b = make(v);
    // Both systems get the same seed in place of the one from make(), so they must match particle
    // by particle.
    a->setRandomSeed(99);
    b->setRandomSeed(99);
    scene->addChild(a);
    scene->addChild(b);
    h.stepSeconds(1);
    EXPECT_EQ(lrand48(), expected);
    ASSERT_GT(a->getParticleCount(), 10);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (int i = 0; i < a->getParticleCount(); ++i) EXPECT_EQ(a->particlePosition(i), b->particlePosition(i));
    EXPECT_NE(a->particlePosition(0), a->particlePosition(1));
}

}  // namespace
}  // namespace ov
