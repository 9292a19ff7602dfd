// SPDX-License-Identifier: MIT
#include "demo/DemoScene.h"

#include "actions/Action.h"
#include "core/Base64.h"
#include "core/Log.h"
#include "files/FileUtils.h"
#include "particles/ParticleSystem.h"
#include "render/BitmapLabel.h"
#include "render/FontBackend.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/TextLabel.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ColorLayer.h"
#include "ui/LoadingBar.h"
#include "ui/NineSliceImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// Art made in code, so the demo needs no files.

// An RGBA picture, row by row from the top.
struct Picture {
    // rgba must hold exactly w * h * 4 bytes, since at() computes its offset from w and checks no
    // bounds.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Four bytes per pixel: in a picture 128 wide, at(2, 1) is byte (1 * 128 + 2) * 4 = 520.
    uint8_t* at(int x, int y) { return rgba.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4; }
};

// Calls fn once for each pixel, with y growing downward, unlike the y-up design units of the
// scene.
Picture paint(int w, int h, const std::function<Color4B(int, int)>& fn) {
    Picture p{w, h, std::vector<uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = fn(x, y);
            uint8_t* px = p.at(x, y);
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
    return p;
}

// The picture as PNG bytes (empty on failure).
std::string pngOf(const Picture& p) {
    std::string png;
    // The lambda captures nothing so that it converts to the plain function pointer stb expects;
    // the target string travels through the context pointer instead. It appends, so output may
    // arrive in several pieces.
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<char*>(data), std::size_t(size));
    };
    // The last argument is the row stride in bytes, w * 4 because rows have no padding. A failed
    // write may leave partial output, hence the clear.
    if (!stbi_write_png_to_func(append, &png, p.w, p.h, 4, p.rgba.data(), p.w * 4)) png.clear();
    return png;
}

// Sends the painted picture through PNG encoding and back, then registers it in the texture cache
// under the same key. Returns nullptr when no texture could be made.
Texture* textureOf(const Picture& p, const std::string& key) {
    Texture* t = Texture::createWithImageData(pngOf(p), key);
    return t ? TextureCache::instance().addTexture(key, t) : nullptr;
}

// A glossy ball of radius r centred in a d x d square.
Color4B ball(int x, int y, int d, Color3B c) {
    // Adding 0.5 measures from pixel centres: with d = 61, r is 30.5 and pixel 30 lies exactly at
    // dx = 0.
    float r = static_cast<float>(d) * 0.5f, dx = static_cast<float>(x) + 0.5f - r,
          dy = static_cast<float>(y) + 0.5f - r;
    float dist = std::sqrt(dx * dx + dy * dy);
    if (dist > r - 0.5f) return Color4B(0, 0, 0, 0);
    // The highlight's centre sits 0.35 r left of and above the ball's centre. hl is the distance
    // to it in radii, and k falls from 1 there to 0 at hl = 0.625.
    float hl = std::sqrt((dx + r * 0.35f) * (dx + r * 0.35f) + (dy + r * 0.35f) * (dy + r * 0.35f)) / r;
    float k = std::max(0.0f, 1.0f - hl * 1.6f);
    // Moves a channel toward white by the fraction k: 40 with k = 0.5 becomes 147.
    auto mix = [k](uint8_t v) { return uint8_t(std::min(255.0f, v + (255 - v) * k)); };
    return Color4B(mix(c.r), mix(c.g), mix(c.b), 255);
}

// Sheet "demo/sheet.png": a red bubble at (0, 0) and a yellow arrow turned 90° clockwise at (64, 0).
void loadSheet() {
    // The bubble's frame stands for the whole set, so once it is cached a later call does no
    // painting at all.
    if (SpriteFrameCache::instance().getSpriteFrameByName("demo_bubble.png")) return;
    // The arrow picture is 40 wide and 20 high, pointing right; in the sheet it lies turned, 20 wide, 40 high.
    auto arrow = [](int px, int py) {
        bool body = py >= 6 && py < 14 && px < 26;
        // The head narrows toward the tip in integer steps: at px = 26 the half-height is 14 * 10
        // / 14 = 10, at px = 39 it is 10 / 14 = 0.
        bool head = px >= 26 && std::abs(py - 10) <= (40 - px) * 10 / 14;
        return (body || head) ? Color4B(255, 220, 40, 255) : Color4B(0, 0, 0, 0);
    };
    Texture* sheet = textureOf(paint(128, 64,
                                     [&](int x, int y) {
                                         if (x < 61 && y < 61) return ball(x, y, 61, Color3B(230, 40, 50));
                                         // Undoes the turn for each sheet pixel: the sheet's y
                                         // runs along the arrow and its x runs across it from
                                         // bottom to top. Column 83 gives py = 0, the arrow's top
                                         // row, and row 39 gives the tip, so the arrow points down
                                         // in the sheet.
                                         if (x >= 64 && x < 84 && y < 40) return arrow(y, 20 - 1 - (x - 64));
                                         return Color4B(0, 0, 0, 0);
                                     }),
                               "demo/sheet.png");
    // The rectangles here must match the painter above. For the turned arrow the frame gives the
    // upright size, 40 by 20, although it covers 20 by 40 pixels in the sheet.
    static const char* plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>demo_bubble.png</key><dict><key>frame</key><string>{{0,0},{61,61}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceColorRect</key><string>{{0,0},{61,61}}</string><key>sourceSize</key><string>{61,61}</string></dict>"
        "<key>demo_arrow.png</key><dict><key>frame</key><string>{{64,0},{40,20}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
        "<key>sourceColorRect</key><string>{{0,0},{40,20}}</string><key>sourceSize</key><string>{40,20}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    SpriteFrameCache::instance().addSpriteFramesWithData(plist, sheet, "demo sheet");

    SpriteFrameCache& c = SpriteFrameCache::instance();
    // A panel with 12-pixel caps: a light rim around a darker body.
    Texture* panel = textureOf(paint(36, 36,
                                     [](int x, int y) {
                                         // The rim is 4 pixels wide on each side, which keeps it
                                         // well inside the 12-pixel caps.
                                         bool rim = x < 4 || y < 4 || x >= 32 || y >= 32;
                                         return rim ? Color4B(240, 200, 120, 255) : Color4B(70, 50, 110, 235);
                                     }),
                               "demo/panel.png");
    c.addSpriteFrame(SpriteFrame::createWithTexture(panel, Rect(0, 0, 36, 36)), "demo_panel.png");
    // Green fades from 200 in the top row to 200 - 79 = 121 in the bottom one, so it stays within
    // a byte.
    Texture* up =
        textureOf(paint(200, 80, [](int, int y) { return Color4B(60, uint8_t(200 - y), 90, 255); }), "demo/button.png");
    Texture* down =
        textureOf(paint(200, 80, [](int, int) { return Color4B(30, 110, 50, 255); }), "demo/button_down.png");
    c.addSpriteFrame(SpriteFrame::createWithTexture(up, Rect(0, 0, 200, 80)), "demo_button.png");
    c.addSpriteFrame(SpriteFrame::createWithTexture(down, Rect(0, 0, 200, 80)), "demo_button_down.png");
    // Red climbs from 80 at the left to 80 + 499 * 175 / 500 = 254 at the right, just short of
    // overflowing uint8_t.
    Texture* bar = textureOf(
        paint(500, 30, [](int x, int) { return Color4B(uint8_t(80 + x * 175 / 500), 190, 255, 255); }), "demo/bar.png");
    c.addSpriteFrame(SpriteFrame::createWithTexture(bar, Rect(0, 0, 500, 30)), "demo_bar.png");
}

// A bitmap font of printable ASCII drawn letter by letter with the system font, written as .fnt text and read back.
BitmapFont* makeFont() {
    // The static handle keeps the font alive between calls, so both labels share one. A failed
    // attempt leaves it empty, and the next call tries again.
    static RefPtr<BitmapFont> font;
    if (font) return font.get();
    FontBackend* fonts = TextLabel::fontBackend();
    TextStyle style = TextLabel::styleFor(TextLabel::systemFontFile(), 40);
    FontMetrics m;
    // metrics() fills m, which the header text and the row spacing below depend on, so nothing is
    // drawn before it succeeds.
    if (!fonts || !fonts->metrics(style, m)) {
        logLine("Demo: no font for the bitmap label");
        return nullptr;
    }
    Picture page = paint(512, 256, [](int, int) { return Color4B(0, 0, 0, 0); });
    std::string fnt = "info face=\"demo\" size=40\ncommon lineHeight=" + std::to_string(m.lineSkip) +
                      " base=" + std::to_string(m.ascent) + " scaleW=512 scaleH=256 pages=1\n" +
                      "page id=0 file=\"demo_font.png\"\n";
    // Packing starts one pixel in from the corner and leaves a one-pixel gap after each letter, so
    // neighbours don't touch on the page.
    int x = 1, y = 1;
    for (int ch = 32; ch < 127; ++ch) {
        RefPtr<Texture> g = fonts->render(std::string(1, char(ch)), style);
        if (!g) continue;
        // The letter's picture is as wide as its advance; a space advances and draws nothing.
        int advance = g->pixelsWide(), w = ch == 32 ? 0 : advance, h = ch == 32 ? 0 : g->pixelsHigh();
        // Starts a new row when the letter and its gap would pass the right edge: x = 490 with w =
        // 25 gives 516 > 512, so x returns to 1 and y drops by the font height plus one.
        if (x + w + 1 > page.w) x = 1, y += m.height + 1;
        // The page limit is tested here because at() would otherwise point beyond the pixel
        // buffer.
        for (int gy = 0; gy < h && y + gy < page.h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                Color4B c = g->pixelAt(gx, gy);
                uint8_t* px = page.at(x + gx, y + gy);
                px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
            }
        char line[160];
        // A space gets a zero-sized rectangle but keeps its advance, so it still moves the pen. A
        // letter that could not be rendered was skipped above and has no entry.
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15\n", ch, x,
                      y, w, h, advance);
        fnt += line;
        x += w + 1;
    }
    Texture* pageTexture = textureOf(page, "demo/font.png");
    font = BitmapFont::createWithData(fnt, {pageTexture}, "", "demo font");
    return font.get();
}

// A spark picture, PNG-encoded, gzip'd and Base64'd into the description as particle tools embed it.
std::string embeddedSpark() {
    std::string png = pngOf(paint(16, 16, [](int x, int y) {
        // 7.5 is the middle of 16 pixels. Opacity falls linearly with distance and is clamped at 0
        // from 8 pixels out, so the corners, about 10.6 away, are fully clear.
        float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f,
              k = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
        return Color4B(255, 255, 255, uint8_t(k * 255));
    }));
    if (png.empty()) return "";
    z_stream z{};
    // The extra 128 bytes leave room for the gzip header and trailer, because deflate is called
    // just once with this fixed buffer.
    std::string gz(png.size() + 128, '\0');
    // Adding 16 to MAX_WBITS makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(png.data());
    z.avail_in = uInt(png.size());
    z.next_out = reinterpret_cast<Bytef*>(gz.data());
    z.avail_out = uInt(gz.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really written, so the unused zeros are not encoded too.
    gz.resize(z.total_out);
    deflateEnd(&z);
    return base64Encode(gz);
}

ParticleSystem* makeSparks() {
    std::string d = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    // Appends one key and value to the dictionary left open in d. std::to_string prints six
    // decimals, so 1.6 becomes 1.600000.
    auto real = [&d](const char* k, double v) {
        d += std::string("<key>") + k + "</key><real>" + std::to_string(v) + "</real>";
    };
    real("maxParticles", 200);
    real("duration", -1);
    real("emitterType", 0);
    real("particleLifespan", 1.6);
    real("particleLifespanVariance", 0.4);
    real("startParticleSize", 28);
    real("startParticleSizeVariance", 8);
    real("finishParticleSize", 6);
    real("angle", 90);
    real("angleVariance", 25);
    real("speed", 260);
    real("speedVariance", 60);
    real("gravityx", 0);
    real("gravityy", -160);
    real("sourcePositionVariancex", 30);
    real("startColorRed", 1);
    real("startColorGreen", 0.75);
    real("startColorBlue", 0.3);
    real("startColorAlpha", 1);
    real("finishColorRed", 1);
    real("finishColorGreen", 0.2);
    real("finishColorBlue", 0.1);
    real("finishColorAlpha", 0);
    real("blendFuncSource", 770);
    real("blendFuncDestination", 1);
    // This closes the dictionary, so every real() call has to come before it. If the spark could
    // not be encoded, the string element is empty.
    d += "<key>textureImageData</key><string>" + embeddedSpark() + "</string></dict></plist>";
    return ParticleSystem::createWithData(d, "", "demo sparks");
}

}  // namespace

Scene* createDemoScene() {
    // The frames must be registered before the sprites, panel, button and bar below ask for them
    // by name.
    loadSheet();
    Scene* scene = Scene::create();
    // Upper items are placed down from v.height and lower ones up from 0, so the space between
    // them changes with the visible height.
    Size v = Director::instance().getVisibleSize();
    float cx = v.width * 0.5f;

    ColorLayer* bg = ColorLayer::create(Color4B(20, 24, 48, 255));
    bg->setName("background");
    scene->addChild(bg, -10);

    TextLabel* title = TextLabel::createWithSystemFont("Orbveil media demo", 48);
    title->setTextColor(Color4B(255, 255, 255, 255));
    title->enableOutline(Color4B(40, 90, 200, 255), 3);
    title->setPosition(cx, v.height - 90);
    title->setName("title");
    scene->addChild(title);

    BitmapLabel* score = BitmapLabel::createWithFont("SCORE 0", makeFont(), TextAlign::Center);
    score->setColor(Color3B(255, 230, 120));
    score->setPosition(cx, v.height - 180);
    score->setName("score");
    scene->addChild(score);

    Sprite* bubble = Sprite::createWithSpriteFrameName("demo_bubble.png");
    bubble->setPosition(cx - 200, v.height - 330);
    bubble->setScale(1.5f);
    bubble->setName("bubble");
    // The two moves cancel out, +400 then -400, so the bubble swings between cx - 200 and cx + 200
    // without drifting over the repeats.
    bubble->runAction(
        RepeatForever::create(Sequence::create(EaseInOut::create(MoveBy::create(1.5f, Vec2(400, 0)), 2.0f),
                                               EaseInOut::create(MoveBy::create(1.5f, Vec2(-400, 0)), 2.0f))));
    scene->addChild(bubble);

    Sprite* arrow = Sprite::createWithSpriteFrameName("demo_arrow.png");
    arrow->setPosition(110, v.height - 330);
    arrow->setScale(2);
    arrow->setName("arrow");
    // Each repeat is a full turn, so the arrow ends at its starting angle and the loop shows no
    // jump.
    arrow->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    scene->addChild(arrow);

    NineSliceImage* panel = NineSliceImage::create("demo_panel.png", ImageSource::Frame);
    // The rectangle marks the middle piece of the 36-pixel picture: starting at 12 and 12 wide, it
    // leaves 36 - 12 - 12 = 12 pixels for the caps on each side.
    panel->setCapInsets(Rect(12, 12, 12, 12));
    panel->setContentSize(Size(600, 300));
    panel->setPosition(cx, 560);
    panel->setName("panel");
    scene->addChild(panel);

    BitmapLabel* clicks = BitmapLabel::createWithFont("Clicks: 0", makeFont(), TextAlign::Center);
    // Placed relative to the panel, its parent: 300 is half of the panel's 600 width.
    clicks->setPosition(300, 240);
    clicks->setName("clicks");
    panel->addChild(clicks);

    Button* button = Button::create("demo_button.png", "demo_button_down.png");
    button->setTitleFontSize(40);
    button->setTitleText("Tap me");
    button->setPosition(300, 110);
    button->setName("button");
    // The counter must outlive this function, so the listener shares ownership of it.
    auto count = std::make_shared<int>(0);
    // The labels are captured as raw pointers, so both must stay alive for as long as the button
    // can call this listener.
    button->addTouchEventListener([count, clicks, score](Button*, ButtonEvent e) {
        // Other events of the same touch are ignored, so one tap counts once; the third tap shows
        // "Clicks: 3" and "SCORE 450".
        if (e != ButtonEvent::Ended) return;
        ++*count;
        clicks->setString("Clicks: " + std::to_string(*count));
        score->setString("SCORE " + std::to_string(*count * 150));
    });
    panel->addChild(button);

    LoadingBar* bar = LoadingBar::create("demo_bar.png", ImageSource::Frame, 0);
    bar->setPosition(cx, 330);
    bar->setName("bar");
    scene->addChild(bar);
    auto progress = std::make_shared<float>(0);
    // Fills 25 percent per second, so a cycle takes four seconds. fmod keeps the excess when it
    // wraps: 99.5 plus a step of 1 continues at 0.5. The callback shares ownership of progress,
    // which must survive between frames.
    bar->schedule(
        [bar, progress](float dt) {
            *progress = std::fmod(*progress + dt * 25.0f, 100.0f);
            bar->setPercent(*progress);
        },
        "fill");

    ParticleSystem* sparks = makeSparks();
    sparks->setPosition(cx, 140);
    sparks->setName("sparks");
    scene->addChild(sparks);

    ColorLayer* veil = ColorLayer::create(Color4B(255, 255, 255, 40), 720, 60);
    veil->setPosition(0, v.height - 240);
    veil->setName("veil");
    // The veil starts at alpha 40, so only the first fade runs from 40 to 90; after that it pulses
    // between 20 and 90 every two seconds.
    veil->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 90), FadeTo::create(1.0f, 20))));
    scene->addChild(veil);
    return scene;
}

}  // namespace ov
