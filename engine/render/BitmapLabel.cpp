// SPDX-License-Identifier: MIT
#include "render/BitmapLabel.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace ov {

// Turns the text description of a bitmap font and its page pictures into glyph tables, and lays
// out and draws strings with them. Fonts are parsed and checked once, then shared through a cache
// keyed by full path. A label decodes its UTF-8 text to code points, looks up glyphs and kerning
// in its font, and stores one positioned quad per visible glyph. Changing the text or the
// alignment rebuilds those quads, while drawing merely transforms and submits them. The font must
// therefore be set before the first layout, and a label without one has zero size and draws
// nothing.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte's high bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
        // follows. A stray continuation byte, or 0xF8 and above, gives -1 and becomes U+FFFD.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. For C3 A9 the payload is 3, and the loop below makes (3 << 6) | 0x29 =
        // 0xE9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so the bytes after it are decoded afresh: C3 41 gives
            // U+FFFD and then 'A', and the letter is not lost.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Fonts

namespace {

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

// "key=value key="quoted value"" into pairs.
std::vector<std::pair<std::string, std::string>> fields(const std::string& line, std::string& tag) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0, n = line.size();
    // Carriage returns count as blanks here, so a file with CRLF line ends does not yield an extra
    // field at the end of a line.
    auto skip = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skip();
    std::size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    tag = line.substr(start, i - start);
    while (true) {
        skip();
        if (i >= n) break;
        start = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(start, i - start);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                std::size_t close = line.find('"', i + 1);
                // Without a closing quote the value runs to the end of the line. i then becomes n
                // + 1, which is why the bounds tests use < and >= rather than equality.
                if (close == std::string::npos) close = n;
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                start = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(start, i - start);
            }
        }
        out.emplace_back(key, value);
    }
    return out;
}

// Accepts a whole decimal number and leaves out untouched on failure. Empty text is refused first
// because strtol would read it as 0 with nothing left over; "12px" fails on the leftover
// characters. Values beyond half the int range are refused too, and ERANGE catches what does not
// fit a long.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < INT_MIN / 2 || v > INT_MAX / 2) return false;
    out = int(v);
    return true;
}

}  // namespace

BitmapFont* BitmapFont::load(const std::string& fntFile) {
    FileUtils& fu = FileUtils::instance();
    std::string path = fu.fullPathFor(fntFile);
    auto& cache = fontCache();
    // The cache's reference keeps the font between calls, so the returned pointer is borrowed: a
    // caller that needs it beyond purgeCache() must hold its own reference. A failed load is not
    // stored, so the next call tries the file again.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::string text;
    if (!fu.readFile(path, text) || text.empty()) {
        logLine("BitmapFont: cannot read font file '%s'", fntFile.c_str());
        return nullptr;
    }
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    BitmapFont* f = createWithData(text, {}, folder, fntFile);
    if (f) cache[path] = f;
    return f;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

BitmapFont* BitmapFont::createWithData(const std::string& text, const std::vector<Texture*>& pages,
                                       const std::string& folder, const std::string& name) {
    // The RefPtr owns the half-built font, so each early return through fail() frees it.
    RefPtr<BitmapFont> f = RefPtr<BitmapFont>::adopt(new BitmapFont());
    std::istringstream in(text);
    std::string line, tag;
    int lineNo = 0;
    bool haveCommon = false;
    std::vector<std::string> pageFiles;
    // What the header lines promise: a file cut short has fewer pages, characters or kerning pairs.
    int pagesDeclared = 0, charsDeclared = 0, kerningsDeclared = 0;
    int pageLines = 0, charLines = 0, kerningLines = 0;
    auto fail = [&](const char* what) -> BitmapFont* {
        logLine("BitmapFont: font '%s' line %d: %s", name.c_str(), lineNo, what);
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        auto kv = fields(line, tag);
        // Looks up a number among this line's fields; the first field with the key wins. A missing
        // optional key leaves the default in place and succeeds, but a key that is present with a
        // malformed value fails even when it is optional.
        auto num = [&](const char* key, int& out, bool required) {
            for (const auto& [k, v] : kv)
                if (k == key) return toInt(v, out);
            return !required;
        };
        if (tag == "common") {
            if (!num("lineHeight", f->lineHeight_, true) || !num("base", f->base_, false) || f->lineHeight_ <= 0)
                return fail("bad number in common");
            if (!num("pages", pagesDeclared, false) || pagesDeclared < 0) return fail("bad number in common");
            haveCommon = true;
        } else if (tag == "chars") {
            if (!num("count", charsDeclared, false) || charsDeclared < 0) return fail("bad number in chars");
        } else if (tag == "kernings") {
            if (!num("count", kerningsDeclared, false) || kerningsDeclared < 0) return fail("bad number in kernings");
        } else if (tag == "page") {
            int id = 0;
            if (!num("id", id, true) || id < 0 || id > 255) return fail("bad page id");
            std::string file;
            for (const auto& [k, v] : kv)
                if (k == "file") file = v;
            // Page lines may come in any order, so the list grows to fit the id; the limit of 255
            // above bounds that growth. An id that is skipped leaves an empty name, which fails
            // below when the pictures are loaded.
            if (pageFiles.size() <= std::size_t(id)) pageFiles.resize(id + 1);
            pageFiles[id] = file;
            ++pageLines;
        } else if (tag == "char") {
            int id = 0, x = 0, y = 0, w = 0, h = 0;
            Glyph g;
            if (!num("id", id, true) || !num("x", x, true) || !num("y", y, true) || !num("width", w, true) ||
                !num("height", h, true) || !num("xoffset", g.xOffset, false) || !num("yoffset", g.yOffset, false) ||
                !num("xadvance", g.xAdvance, true) || !num("page", g.page, false) || id < 0 || w < 0 || h < 0 ||
                x < 0 || y < 0 || g.page < 0)
                return fail("bad number in char");
            g.rect = Rect(float(x), float(y), float(w), float(h));
            // A repeated id replaces the earlier glyph, though both lines count towards the
            // declared number.
            f->glyphs_[uint32_t(id)] = g;
            ++charLines;
        } else if (tag == "kerning") {
            int a = 0, b = 0, amount = 0;
            if (!num("first", a, true) || !num("second", b, true) || !num("amount", amount, true))
                return fail("bad number in kerning");
            // Packs the pair into one key, first character in the high half; kerning() must build
            // it the same way. The cast to uint32_t before widening keeps a negative number from
            // spreading its sign bits.
            f->kerning_[(uint64_t(uint32_t(a)) << 32) | uint32_t(b)] = amount;
            ++kerningLines;
        }
    }
    if (!haveCommon) return fail("no common line");
    if (pageLines < pagesDeclared || charLines < charsDeclared || kerningLines < kerningsDeclared)
        return fail("fewer pages, characters or kerning pairs than declared: the file is cut short");
    // Textures passed in replace the file's page names altogether, and a glyph's page number is
    // then an index into that list.
    if (!pages.empty()) {
        for (Texture* t : pages) f->pages_.push_back(t);
    } else {
        for (const std::string& file : pageFiles) {
            Texture* t = nullptr;
            if (!file.empty()) {
                std::string p = folder + file;
                // The picture is looked for beside the font file first, then by its bare name.
                if (!FileUtils::instance().isFileExist(p)) p = file;
                t = TextureCache::instance().addImage(p);
            }
            if (!t) return fail(("page picture missing: " + file).c_str());
            t->setReleaseWhenHidden(false);  // a font's glyph page stays with the font
            f->pages_.push_back(t);
        }
    }
    // Checked once here, after the pages are known, so that later code can rely on each glyph
    // having a page and lying inside it. In layout() this also means that a glyph with a width and
    // height never divides by a zero texture size.
    for (const auto& [id, g] : f->glyphs_) {
        Texture* t = f->page(g.page);
        if (!t || g.rect.maxX() > static_cast<float>(t->pixelsWide()) ||
            g.rect.maxY() > static_cast<float>(t->pixelsHigh())) {
            lineNo = 0;
            return fail("a character lies outside its page");
        }
    }
    BitmapFont* out = f.get();
    // The extra reference keeps the font alive while f lets go of its own; autorelease() then
    // hands that reference on, so the caller gets a pointer it does not own.
    out->retain();
    f.reset();
    out->autorelease();
    return out;
}

const BitmapFont::Glyph* BitmapFont::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(uint32_t a, uint32_t b) const {
    auto it = kerning_.find((uint64_t(a) << 32) | b);
    return it == kerning_.end() ? 0 : it->second;
}

Texture* BitmapFont::page(int index) const {
    return index >= 0 && std::size_t(index) < pages_.size() ? pages_[index].get() : nullptr;
}

// Labels

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, TextAlign align) {
    return createWithFont(text, BitmapFont::load(fntFile), align);
}

BitmapLabel* BitmapLabel::createWithFont(const std::string& text, BitmapFont* font, TextAlign align) {
    BitmapLabel* l = createAuto<BitmapLabel>();
    // The font and alignment are stored before setString() because its layout reads both. The font
    // may be null when loading failed.
    l->font_ = font;
    l->align_ = align;
    l->setString(text);
    return l;
}

bool BitmapLabel::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void BitmapLabel::setString(const std::string& text) {
    // Unchanged text skips the layout unless it produced no quads, as when the label had no font;
    // then it is tried again.
    if (text == text_ && (!quads_.empty() || text.empty())) return;
    text_ = text;
    layout();
}

void BitmapLabel::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    // The alignment shift is baked into the stored quads, so they have to be rebuilt.
    layout();
}

void BitmapLabel::layout() {
    quads_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    std::vector<uint32_t> cps = decodeUtf8(text_);
    struct Line {
        std::size_t first, count;
        float width;
    };
    // There is at least one line, and each refers to a run of quads_ by first index and count, so
    // the second pass can shift it as a whole.
    std::vector<Line> lines{{0, 0, 0}};
    float pen = 0;
    uint32_t prev = 0;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.back().width = pen;
            lines.push_back({quads_.size(), 0, 0});
            pen = 0;
            // Zero means no previous character, so kerning is not applied across a line break.
            prev = 0;
            continue;
        }
        const BitmapFont::Glyph* g = font_->glyph(cp);
        // A character the font lacks is shown as '?'. If that is missing too, it is skipped
        // without moving the pen.
        if (!g) g = font_->glyph('?');
        if (!g) continue;
        if (prev) pen += float(font_->kerning(prev, cp));
        prev = cp;
        Texture* page = font_->page(g->page);
        // A glyph without area, such as a space, gets no quad but still advances the pen.
        if (g->rect.size.width > 0 && g->rect.size.height > 0 && page) {
            float tw = float(page->pixelsWide()), th = float(page->pixelsHigh());
            GlyphQuad q;
            // y is filled in once the number of lines is known; keep the offset from the line top for now.
            q.local = Rect(pen + float(g->xOffset), float(g->yOffset), g->rect.size.width, g->rect.size.height);
            q.uv0 = Vec2(g->rect.minX() / tw, g->rect.minY() / th);
            q.uv1 = Vec2(g->rect.maxX() / tw, g->rect.maxY() / th);
            q.page = g->page;
            quads_.push_back(q);
            ++lines.back().count;
        }
        pen += float(g->xAdvance);
    }
    lines.back().width = pen;
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    float lh = float(font_->lineHeight());
    float height = lh * float(lines.size());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // The shift is measured against the widest line: with widths 100 and 60, the shorter line
        // moves 20 when centred and 40 when right-aligned.
        float shift = align_ == TextAlign::Left     ? 0
                      : align_ == TextAlign::Center ? (width - l.width) * 0.5f
                                                    : width - l.width;
        float top = height - float(li) * lh;
        for (std::size_t k = l.first; k < l.first + l.count; ++k) {
            GlyphQuad& q = quads_[k];
            q.local.origin.x += shift;
            // Turns the offset down from the line top into a y-up bottom edge. With two lines of
            // height 20, the first line's top is 40, so a glyph with offset 4 and height 12 starts
            // at 40 - 4 - 12 = 24.
            q.local.origin.y = top - q.local.origin.y - q.local.size.height;
        }
    }
    // Empty text still counts as one line above, so its height is set to 0 here.
    setContentSize(Size(width, text_.empty() ? 0 : height));
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!font_ || quads_.empty()) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    float z = getGlobalZOrder();
    for (const GlyphQuad& g : quads_) {
        const Rect& r = g.local;
        // Corners run from bottom left counterclockwise in label space. Texture rows count from
        // the top, so the bottom corners take uv1.y and the top ones uv0.y; otherwise glyphs would
        // appear upside down.
        QuadVertex q[4] = {
            {toWorld.apply({r.minX(), r.minY()}), color, {g.uv0.x, g.uv1.y}},
            {toWorld.apply({r.maxX(), r.minY()}), color, {g.uv1.x, g.uv1.y}},
            {toWorld.apply({r.maxX(), r.maxY()}), color, {g.uv1.x, g.uv0.y}},
            {toWorld.apply({r.minX(), r.maxY()}), color, {g.uv0.x, g.uv0.y}},
        };
        renderer.drawQuad(font_->page(g.page), q, BlendMode::Normal, z);
    }
}

}  // namespace ov
