// SPDX-License-Identifier: MIT
// Particle descriptions: the bubble burst, the win sparkle and the star trail.
#include "AssetGen.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>

namespace assetgen {

namespace {

using Value = std::variant<int, double, std::string>;
using Desc = std::map<std::string, Value>;  // sorted keys give a stable file

// Builds three particle emitter descriptions as key-value maps and writes them as property lists.
// common() supplies neutral values for the shared keys, writeParticles takes a fresh copy per
// effect and overrides what differs, and write() turns the map into XML. The type held by a value
// decides its XML element, so 18 and 18.0 come out differently and a literal's form matters when
// values are edited. Keys that common() does not set, such as the texture name, the particle count
// and the duration, have to be added by each effect.
Desc common() {
    Desc d;
    for (const char* k : {"angle",
                          "angleVariance",
                          "speed",
                          "speedVariance",
                          "gravityx",
                          "gravityy",
                          "radialAcceleration",
                          "radialAccelVariance",
                          "tangentialAcceleration",
                          "tangentialAccelVariance",
                          "sourcePositionx",
                          "sourcePositiony",
                          "sourcePositionVariancex",
                          "sourcePositionVariancey",
                          "maxRadius",
                          "maxRadiusVariance",
                          "minRadius",
                          "minRadiusVariance",
                          "rotatePerSecond",
                          "rotatePerSecondVariance",
                          "rotationStart",
                          "rotationStartVariance",
                          "rotationEnd",
                          "rotationEndVariance",
                          "startParticleSizeVariance",
                          "finishParticleSizeVariance",
                          "particleLifespanVariance"})
        d[k] = 0.0;
    // Colour parts start at 1.0 with no variance, which is opaque white, so an effect names just
    // the parts it lowers.
    for (const char* c : {"Red", "Green", "Blue", "Alpha"}) {
        d[std::string("startColor") + c] = 1.0;
        d[std::string("finishColor") + c] = 1.0;
        d[std::string("startColorVariance") + c] = 0.0;
        d[std::string("finishColorVariance") + c] = 0.0;
    }
    // These three are int literals on purpose, to be written as integer elements and not as reals.
    d["emitterType"] = 0;
    d["blendFuncSource"] = 770;
    d["blendFuncDestination"] = 771;
    return d;
}

// Does not create directories, so the parent of path has to exist. Keys and strings go out
// unescaped and must therefore be free of XML special characters.
bool write(const fs::path& path, const Desc& d) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : d) {
        o << "  <key>" << k << "</key>";
        // Tries int, then double; the string is what remains, so the std::get in the last branch
        // cannot throw.
        if (auto* i = std::get_if<int>(&v))
            o << "<integer>" << *i << "</integer>\n";
        else if (auto* r = std::get_if<double>(&v)) {
            char buf[64];
            // Four fixed decimals, so 0.45 is written as 0.4500 and anything finer is rounded
            // away.
            std::snprintf(buf, sizeof buf, "%.4f", *r);
            o << "<real>" << buf << "</real>\n";
        } else
            o << "<string>" << std::get<std::string>(v) << "</string>\n";
    }
    o << "</dict>\n</plist>\n";
    std::ofstream f(path, std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    f << o.str();
    return bool(f);
}

}  // namespace

bool writeParticles(const fs::path& dir) {
    // A bubble bursting: a quick ring of droplets that fall and fade; the game swaps in the
    // dot of the bubble's kind as texture, so the particles stay white to keep its colour.
    Desc burst = common();
    burst["textureFileName"] = std::string("bubble_exp.png");
    // Matches the emission: 225 per second for 0.08 seconds makes 18 particles. Change the three
    // values together, or the cap and the emission no longer agree.
    burst["maxParticles"] = 18;
    burst["duration"] = 0.08;
    burst["emissionRate"] = 225.0;
    burst["particleLifespan"] = 0.45;
    // Spreads the lifetimes from 0.30 to 0.60 seconds, so the droplets do not vanish together.
    burst["particleLifespanVariance"] = 0.15;
    burst["startParticleSize"] = 24.0;
    burst["startParticleSizeVariance"] = 8.0;
    burst["finishParticleSize"] = 6.0;
    burst["finishParticleSizeVariance"] = 2.0;
    burst["angle"] = 90.0;
    // 180 degrees either side of 90 covers the full circle.
    burst["angleVariance"] = 180.0;
    burst["speed"] = 230.0;
    burst["speedVariance"] = 70.0;
    burst["gravityy"] = -520.0;
    burst["sourcePositionVariancex"] = 8.0;
    burst["sourcePositionVariancey"] = 8.0;
    // The start alpha stays at 1.0 from common(), so the droplets fade out over their life.
    burst["finishColorAlpha"] = 0.0;

    // The win sparkle: golden stars thrown out of the landing star, turning as they fade.
    Desc win = common();
    win["textureFileName"] = std::string("winStar.png");
    // Again rate times duration: 300 per second for 0.12 seconds gives 36.
    win["maxParticles"] = 36;
    win["duration"] = 0.12;
    win["emissionRate"] = 300.0;
    win["particleLifespan"] = 0.8;
    win["particleLifespanVariance"] = 0.3;
    win["startParticleSize"] = 42.0;
    win["startParticleSizeVariance"] = 14.0;
    win["finishParticleSize"] = 10.0;
    win["finishParticleSizeVariance"] = 4.0;
    win["angle"] = 90.0;
    win["angleVariance"] = 180.0;
    win["speed"] = 280.0;
    win["speedVariance"] = 110.0;
    win["gravityy"] = -260.0;
    // Stars begin at any angle; with the end centred on 360 and the start on 0, they make one turn
    // on average.
    win["rotationStartVariance"] = 180.0;
    win["rotationEnd"] = 360.0;
    win["rotationEndVariance"] = 180.0;
    // Red and green stay at 1.0, so the start is a pale yellow. The finish, with green 0.6 and
    // blue 0.2, is orange.
    win["startColorBlue"] = 0.75;
    win["startColorVarianceGreen"] = 0.1;
    win["finishColorGreen"] = 0.6;
    win["finishColorBlue"] = 0.2;
    win["finishColorAlpha"] = 0.0;
    // Replaces the destination factor from common(); the source factor stays as set there.
    win["blendFuncDestination"] = 1;

    // The star trail: an endless emitter whose sparks stay behind as it moves.
    Desc trail = common();
    trail["textureFileName"] = std::string("starsLz.png");
    // At 90 per second and an average life of 0.6 seconds about 54 sparks are alive, which fits
    // under this cap.
    trail["maxParticles"] = 60;
    trail["duration"] = -1.0;
    trail["emissionRate"] = 90.0;
    trail["particleLifespan"] = 0.6;
    trail["particleLifespanVariance"] = 0.2;
    trail["startParticleSize"] = 30.0;
    trail["startParticleSizeVariance"] = 8.0;
    trail["finishParticleSize"] = 4.0;
    trail["angle"] = 90.0;
    trail["angleVariance"] = 180.0;
    // With the variance this gives 10 to 40, slow beside the 280 of the win sparkle, so sparks
    // stay close to where they were emitted.
    trail["speed"] = 25.0;
    trail["speedVariance"] = 15.0;
    trail["sourcePositionVariancex"] = 6.0;
    trail["sourcePositionVariancey"] = 6.0;
    trail["rotatePerSecond"] = 0.0;
    trail["rotationStartVariance"] = 45.0;
    trail["rotationEnd"] = 180.0;
    trail["startColorBlue"] = 0.6;
    trail["finishColorGreen"] = 0.7;
    trail["finishColorBlue"] = 0.2;
    trail["finishColorAlpha"] = 0.0;
    trail["blendFuncDestination"] = 1;

    // The writes are chained, so the first failure stops the rest and files already written stay
    // on disk.
    return write(dir / "bubble_exp.plist", burst) && write(dir / "winStar.plist", win) &&
           write(dir / "starsLz.plist", trail);
}

}  // namespace assetgen
