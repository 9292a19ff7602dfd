// SPDX-License-Identifier: MIT
// Outlined glyphs with FreeType: the digit series and the text-format bitmap font.
#include "AssetGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

// Turns TrueType glyphs into outlined, gradient-filled pictures and bakes them either as ten digit
// frames of equal size or as a packed page with a text description for characters 32 to 126. Both
// bakers open a Face, then call renderGlyph per character, which takes two coverage maps from
// coverage(), the widened border and the plain fill, and lays the second over the first. The
// FreeType face and stroker are shared by those calls, so open() has to succeed before any
// rendering. Offsets are kept relative to the pen and the baseline, which is what lets the bakers
// line glyphs up afterwards.
struct Glyph {
    Image img;     // outlined glyph
    int left = 0;  // pen-to-picture offset, x (right)
    int top = 0;   // baseline-to-picture-top, y (up)
    int advance = 0;
};

// Owns the FreeType handles. They start as null so that a half-finished open() can still be
// cleaned up, and the library goes last because the other two were made from it. Keep it uncopied,
// since two destructors would release the same handles.
struct Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~Face() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // Call it once per Face, as a second call would overwrite handles without releasing them. On
    // false, whatever was created so far is left to the destructor.
    bool open(const fs::path& ttf, int px, int outline) {
        if (FT_Init_FreeType(&lib)) return false;
        if (FT_New_Face(lib, ttf.c_str(), 0, &face)) {
            std::fprintf(stderr, "assetgen: cannot open font %s\n", ttf.c_str());
            return false;
        }
        // A width of 0 makes FreeType use the height for both directions.
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        FT_Stroker_New(lib, &stroker);
        // The radius is in 26.6 fixed point, 64 units to a pixel, so an outline of 3 becomes 192
        // and the border reaches 3 pixels beyond the contour.
        FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        return true;
    }
};

// Renders one glyph as a grey coverage bitmap; with stroke set, the widened outline instead.
bool coverage(Face& f, FT_UInt index, bool stroke, std::vector<uint8_t>& cov, int& w, int& h, int& left, int& top) {
    // The stroker needs contours, so embedded bitmaps are refused. Hinting is off for both passes,
    // which keeps fill and border built from the same shape.
    if (FT_Load_Glyph(f.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return false;
    FT_Glyph g;
    if (FT_Get_Glyph(f.face->glyph, &g)) return false;
    // Asks for the outside border and lets FreeType replace g, freeing the plain glyph. The result
    // also covers the glyph's interior, which the blending in renderGlyph relies on.
    if (stroke) FT_Glyph_StrokeBorder(&g, f.stroker, 0, 1);
    // On success g is swapped for its bitmap version; on failure it is still the old glyph and has
    // to be released here.
    if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        FT_Done_Glyph(g);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    w = int(bg->bitmap.width);
    h = int(bg->bitmap.rows);
    left = bg->left;
    top = bg->top;
    // Source rows lie pitch bytes apart, which may exceed w, so the pixels are copied into tightly
    // packed rows.
    cov.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cov[size_t(y) * size_t(w) + size_t(x)] = bg->bitmap.buffer[y * bg->bitmap.pitch + x];
    FT_Done_Glyph(g);
    return true;
}

// With t at 0 this gives a, at 1 it gives b. Channels 255 and 238 at t 0.5 make 246.5, rounded to
// 247.
uint8_t lerp8(int a, int b, double t) { return uint8_t(std::clamp(std::lround(a + (b - a) * t), 0L, 255L)); }

// The glyph filled with a vertical gradient (top to bottom colour) over its outline.
Glyph renderGlyph(Face& f, uint32_t ch, uint32_t topRgb, uint32_t bottomRgb, uint32_t outlineRgb, int outline,
                  int gradTop, int gradBottom) {
    Glyph out;
    // A character the font lacks maps to index 0, so its placeholder shape is drawn instead of an
    // error being raised.
    FT_UInt index = FT_Get_Char_Index(f.face, ch);
    if (FT_Load_Glyph(f.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return out;
    // Rounds 26.6 to whole pixels: 1696 units are 26.5 pixels and give 27. It is set before the
    // coverage passes, so the spacing survives if they fail, and it leaves the outline out.
    out.advance = int((f.face->glyph->advance.x + 32) >> 6);
    std::vector<uint8_t> fill, border;
    int fw, fh, fl, ft, bw, bh, bl, bt;
    if (!coverage(f, index, false, fill, fw, fh, fl, ft)) return out;
    if (!coverage(f, index, true, border, bw, bh, bl, bt)) return out;
    if (bw == 0 || bh == 0) {  // the space
        out.left = 0;
        out.top = 0;
        return out;
    }
    out.img = Image(bw, bh);
    out.left = bl;
    out.top = bt;
    auto rgb = [](uint32_t c, int s) { return int((c >> s) & 255); };
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            // The outline colour is stored even where coverage is 0; just the alpha carries the
            // shape, so edge pixels hold no foreign colour.
            int a = border[size_t(y) * size_t(bw) + size_t(x)];
            uint8_t* d = out.img.at(x, y);
            d[0] = uint8_t(rgb(outlineRgb, 16));
            d[1] = uint8_t(rgb(outlineRgb, 8));
            d[2] = uint8_t(rgb(outlineRgb, 0));
            d[3] = uint8_t(a);
        }
    // fill on top, with the gradient measured from the baseline so every glyph shares it
    for (int y = 0; y < fh; ++y) {
        int baseY = ft - y;  // height above the baseline
        // Runs from 0 at gradTop to 1 at gradBottom: with 36 and 0, a row 27 above the baseline
        // gets 9 / 36 = 0.25. Equal limits would divide by zero, so they mean the top colour
        // throughout.
        double t =
            gradTop == gradBottom ? 0.0 : std::clamp(double(gradTop - baseY) / double(gradTop - gradBottom), 0.0, 1.0);
        for (int x = 0; x < fw; ++x) {
            int a = fill[size_t(y) * size_t(fw) + size_t(x)];
            if (!a) continue;
            // The two bitmaps have different origins. With fl 2, bl -1, ft 20 and bt 23, the
            // fill's first pixel lands at column 3, row 3 of the border picture.
            int tx = x + (fl - bl), ty = y + (bt - ft);
            if (tx < 0 || ty < 0 || tx >= bw || ty >= bh) continue;
            uint8_t* d = out.img.at(tx, ty);
            int r = lerp8(rgb(topRgb, 16), rgb(bottomRgb, 16), t);
            int g = lerp8(rgb(topRgb, 8), rgb(bottomRgb, 8), t);
            int b = lerp8(rgb(topRgb, 0), rgb(bottomRgb, 0), t);
            // the outline under the fill is opaque where the fill is, so a plain mix is enough
            d[0] = uint8_t((r * a + d[0] * (255 - a)) / 255);
            d[1] = uint8_t((g * a + d[1] * (255 - a)) / 255);
            d[2] = uint8_t((b * a + d[2] * (255 - a)) / 255);
            d[3] = uint8_t(std::max<int>(d[3], a));
        }
    }
    (void)outline;
    return out;
}

}  // namespace

// Returns the frames in digit order, not yet packed, or an empty list if the font cannot be
// opened.
std::vector<Frame> bakeDigits(const fs::path& ttf, const std::string& prefix, int pixelSize, uint32_t topRgb,
                              uint32_t bottomRgb, uint32_t outlineRgb, int outline) {
    std::vector<Frame> frames;
    Face f;
    if (!f.open(ttf, pixelSize, outline)) return frames;
    std::vector<Glyph> gl;
    int maxTop = 0, minBottom = 0, maxAdv = 0;
    for (int d = 0; d < 10; ++d) {
        gl.push_back(renderGlyph(f, uint32_t('0' + d), topRgb, bottomRgb, outlineRgb, outline, pixelSize * 3 / 4, 0));
        maxTop = std::max(maxTop, gl.back().top);
        // The bottom edge is top minus height, so top 30 and height 34 reach -4, four pixels below
        // the baseline.
        minBottom = std::min(minBottom, gl.back().top - gl.back().img.h);
        // Holds the widest picture, outline included, and not a pen advance.
        maxAdv = std::max(maxAdv, gl.back().img.w);
    }
    // One cell size for all ten digits, baseline aligned, so numbers line up whatever the digits.
    int cellW = maxAdv, cellH = maxTop - minBottom;
    for (int d = 0; d < 10; ++d) {
        Frame fr;
        fr.name = prefix + "_" + std::to_string(d) + ".png";
        fr.img = Image(cellW, cellH);
        // Centres the digit across the cell and drops it until baselines agree: with maxTop 30, a
        // digit whose top is 28 starts at row 2.
        blit(fr.img, gl[size_t(d)].img, (cellW - gl[size_t(d)].img.w) / 2, maxTop - gl[size_t(d)].top);
        frames.push_back(std::move(fr));
    }
    return frames;
}

bool bakeBitmapFont(const fs::path& ttf, const fs::path& fntPath, const std::string& pageName, int pixelSize,
                    int outline) {
    Face f;
    if (!f.open(ttf, pixelSize, outline)) return false;
    int ascender = int((f.face->size->metrics.ascender + 32) >> 6);
    int lineHeight = int((f.face->size->metrics.height + 32) >> 6) + outline;
    std::vector<Frame> frames;
    std::map<int, Glyph> glyphs;
    for (int c = 32; c <= 126; ++c) {
        // white fill: the game tints labels by multiplying, and a dark outline stays dark under any tint
        Glyph g = renderGlyph(f, uint32_t(c), 0xffffff, 0xeef0ff, 0x2a1040, outline, ascender, 0);
        if (g.img.w > 0) {
            Frame fr;
            // The character code travels through packing as the frame name and is read back with
            // stoi below.
            fr.name = std::to_string(c);
            fr.img = g.img;
            frames.push_back(fr);
        }
        // Kept even without a picture, so the space still gets a line with its advance.
        glyphs[c] = std::move(g);
    }
    Image page;
    if (!packSheet(frames, page)) return false;
    // writePng creates the target directory, which the later opening of fntPath depends on.
    if (!writePng(fntPath.parent_path() / pageName, page)) return false;
    // These pointers reach into frames, so that vector must not grow or be reordered from here on.
    std::map<int, const Frame*> placed;
    for (const Frame& fr : frames) placed[std::stoi(fr.name)] = &fr;

    std::ostringstream o;
    o << "info face=\"DejaVu Sans Bold\" size=" << pixelSize
      << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline="
      << outline << "\n";
    o << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << page.w << " scaleH=" << page.h
      << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    o << "page id=0 file=\"" << pageName << "\"\n";
    o << "chars count=" << glyphs.size() << "\n";
    for (auto& [c, g] : glyphs) {
        auto it = placed.find(c);
        int x = 0, y = 0, w = 0, h = 0;
        if (it != placed.end()) {
            x = it->second->x;
            y = it->second->y;
            w = g.img.w;
            h = g.img.h;
        }
        // yoffset counts down from the top of the line: ascender 44 and top 35 give 9, while a top
        // of 46 gives -2.
        o << "char id=" << c << " x=" << x << " y=" << y << " width=" << w << " height=" << h
          << " xoffset=" << (w ? g.left : 0) << " yoffset=" << (w ? ascender - g.top : 0) << " xadvance=" << g.advance
          << " page=0 chnl=15\n";
    }
    std::vector<std::string> kerns;
    if (FT_HAS_KERNING(f.face)) {
        for (int a = 32; a <= 126; ++a)
            for (int b = 32; b <= 126; ++b) {
                FT_Vector k;
                if (FT_Get_Kerning(f.face, FT_Get_Char_Index(f.face, FT_ULong(a)),
                                   FT_Get_Char_Index(f.face, FT_ULong(b)), FT_KERNING_DEFAULT, &k))
                    continue;
                // Negative values are rounded by magnitude, because a plain shift rounds
                // downwards: -96 units, or -1.5 pixels, become -2 just as 96 become 2.
                int amount = int(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                if (amount != 0)
                    kerns.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
                                    " amount=" + std::to_string(amount));
            }
    }
    // The pairs were collected first because their count has to precede them.
    if (!kerns.empty()) {
        o << "kernings count=" << kerns.size() << "\n";
        for (auto& k : kerns) o << k << "\n";
    }
    std::ofstream out(fntPath, std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", fntPath.c_str());
        return false;
    }
    out << o.str();
    return bool(out);
}

}  // namespace assetgen
