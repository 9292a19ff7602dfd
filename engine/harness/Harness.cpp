// SPDX-License-Identifier: MIT
#include "harness/Harness.h"

#include "audio/Audio.h"
#include "core/Log.h"
#include "files/FileUtils.h"
#include "platform/Clipboard.h"
#include "render/BitmapLabel.h"
#include "render/SpriteFrame.h"
#include "render/TextLabel.h"
#include "render/Texture.h"
#include "render/sdl/SdlFonts.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace ov {

// Drives the engine from test code through the process-wide Director, with no renderer set. The
// constructor resets the Director and points FileUtils at a temporary directory; stepping, touch
// and key calls are then forwarded to the Director. Because that state is shared, creating or
// destroying one Harness also resets the Director under any other.
Harness::Harness(Size frame) {
    Director& d = Director::instance();
    d.reset();
    d.setRenderer(nullptr);
    d.setFrameSize(frame);
    d.setDesignResolution({720, 1280});
    d.setAnimationInterval(kFrame);
    char pattern[] = "/tmp/orbveil-test-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    // When mkdtemp fails it returns null, and files then go straight into /tmp/.
    writable_ = dir ? std::string(dir) + "/" : std::string("/tmp/");
    FileUtils::instance().setWritablePath(writable_);
    SdlFonts::installIfNone();  // text labels draw as in the game
}

Harness::~Harness() {
    Director::instance().reset();
    FileUtils::instance().reset();
    std::error_code ec;
    // The prefix test keeps the /tmp/ fallback from being deleted with everything in it. The error
    // code overload reports a failed removal through ec instead of throwing from a destructor.
    if (writable_.rfind("/tmp/orbveil-test-", 0) == 0) std::filesystem::remove_all(writable_, ec);
}

void Harness::resetProcessState() {
    // Scenes first: what they hold is let go before the caches are emptied.
    Director::instance().reset();
    FileUtils::instance().reset();
    SpriteFrameCache::instance().removeSpriteFrames();
    BitmapFont::purgeCache();
    TextLabel::purgeFonts();
    TextureCache::instance().removeAllTextures();
    Audio::instance().setBackend(nullptr);
    Clipboard::instance().setBackend(nullptr);
}

void Harness::stepFrames(int n) {
    Director& d = Director::instance();
    // Checked before each frame, since a frame may itself stop or end the loop.
    for (int i = 0; i < n; ++i)
        if (d.isAnimating() && !d.isEnded()) d.mainLoop(kFrame);
}

// For example, 0.99 s is 59.4 frames and runs 59.
void Harness::stepSeconds(float seconds) { stepFrames(static_cast<int>(std::lround(seconds / kFrame))); }

void Harness::touchDown(float x, float y) { Director::instance().handleTouch(TouchPhase::Began, 0, {x, y}); }
void Harness::touchMove(float x, float y) { Director::instance().handleTouch(TouchPhase::Moved, 0, {x, y}); }
void Harness::touchUp(float x, float y) { Director::instance().handleTouch(TouchPhase::Ended, 0, {x, y}); }

void Harness::tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

void Harness::keyPress(KeyCode code) {
    Director::instance().handleKey(code, true);
    Director::instance().handleKey(code, false);
}

Node* Harness::findByName(const std::string& name) const {
    Node* found = nullptr;
    walk(scene(), [&](Node* n) {
        // The walk cannot stop early, so the test on found keeps the first match.
        if (!found && n->getName() == name) found = n;
    });
    return found;
}

}  // namespace ov
