// SPDX-License-Identifier: MIT
// The particle descriptions carry every key the engine reads, with sane values and a texture beside them.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace assettest;

// Checks each description in two passes: first that every numeric key is there with a number type,
// then that selected values lie in a usable range. The second pass relies on the first, because it
// reads the keys without looking for them again.
TEST(Particles, DescriptionsAreCompleteAndSane) {
    struct Case {
        const char* file;
        // Chooses the duration rule: exactly -1 when true, more than 0 and less than 1 when false.
        bool forever;
    };
    const Case cases[] = {{"bubble_exp.plist", false}, {"winStar.plist", false}, {"starsLz.plist", true}};
    // Gravity and radius settings are both demanded, whatever emitterType the file has.
    // textureFileName is left out because it is text and has a check of its own at the end.
    const char* numeric[] = {"maxParticles",
                             "duration",
                             "emitterType",
                             "particleLifespan",
                             "particleLifespanVariance",
                             "startParticleSize",
                             "startParticleSizeVariance",
                             "finishParticleSize",
                             "finishParticleSizeVariance",
                             "angle",
                             "angleVariance",
                             "speed",
                             "speedVariance",
                             "gravityx",
                             "gravityy",
                             "radialAcceleration",
                             "radialAccelVariance",
                             "tangentialAcceleration",
                             "tangentialAccelVariance",
                             "startColorRed",
                             "startColorGreen",
                             "startColorBlue",
                             "startColorAlpha",
                             "startColorVarianceRed",
                             "startColorVarianceGreen",
                             "startColorVarianceBlue",
                             "startColorVarianceAlpha",
                             "finishColorRed",
                             "finishColorGreen",
                             "finishColorBlue",
                             "finishColorAlpha",
                             "finishColorVarianceRed",
                             "finishColorVarianceGreen",
                             "finishColorVarianceBlue",
                             "finishColorVarianceAlpha",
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
                             "blendFuncSource",
                             "blendFuncDestination"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The nodes in d are handles into this document, so it must outlive d. Declaring it inside
        // the loop gives each file a fresh one.
        pugi::xml_document doc;
        // The result converts to true only when the file was both read and parsed.
        ASSERT_TRUE(doc.load_file((resDir() / c.file).c_str()));
        auto d = plistDict(doc);
        for (const char* k : numeric) {
            // Looked up with count first, since d[k] would add an empty node for a missing key. A
            // missing key ends the whole test, so the files after it are not checked in that run.
            ASSERT_TRUE(d.count(k)) << "missing key " << k;
            // In a plist the element's name is the value's type. A number stored as a string
            // element is rejected even though its text would convert.
            std::string type = d[k].name();
            EXPECT_TRUE(type == "real" || type == "integer") << k << " is " << type;
            // Text such as "inf" or "nan" can convert to a double, so the type alone does not
            // prove a usable number.
            EXPECT_TRUE(std::isfinite(d[k].text().as_double())) << k;
        }
        // With no particles, or with particles that live for no time, the effect would load
        // without error and show nothing.
        EXPECT_GT(d["maxParticles"].text().as_int(), 0);
        EXPECT_GT(d["particleLifespan"].text().as_double(), 0.0);
        double duration = d["duration"].text().as_double();
        if (c.forever) {
            // An exact comparison is fine here, as -1 has an exact binary form.
            EXPECT_EQ(duration, -1.0);
        } else {
            EXPECT_GT(duration, 0.0);
            EXPECT_LT(duration, 1.0);  // a burst, not a fountain
        }
        for (const char* k : {"blendFuncSource", "blendFuncDestination"}) {
            // Text that is not a number reads as 0, which is not among the accepted values, so it
            // fails here too.
            int v = d[k].text().as_int();
            EXPECT_TRUE(v == 1 || v == 770 || v == 771) << k << " = " << v;
        }
        // Colour channels are fractions, not bytes: full strength is 1, and a value written as 255
        // fails.
        for (const char* k : {"startColorAlpha", "finishColorAlpha", "startColorRed", "finishColorRed"}) {
            double v = d[k].text().as_double();
            EXPECT_GE(v, 0.0) << k;
            EXPECT_LE(v, 1.0) << k;
        }
        ASSERT_TRUE(d.count("textureFileName"));
        // The texture's path is taken relative to the resource directory, which is where the three
        // descriptions themselves lie. The picture's size has to be readable, so a damaged texture
        // fails like a missing one.
        auto tex = pictureSize(resDir() / d["textureFileName"].text().get());
        EXPECT_TRUE(tex.has_value()) << "texture " << d["textureFileName"].text().get()
                                     << " is not beside the description";
    }
}
