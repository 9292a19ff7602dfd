// SPDX-License-Identifier: MIT
// Pictures: blending, PNG/JPEG writing and SVG rasterisation.
#include "AssetGen.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace assetgen {

// Provides the picture operations: clipped copying and blending of RGBA pixels, PNG and JPEG
// output, base64 text, and SVG drawing through librsvg and cairo. Both file writers gather the
// encoder's output in memory through appendBytes and pass it to writeBytes, so a failed encode
// does not touch an existing file. rasteriseSvgFile loads the text and leaves the drawing to
// rasteriseSvg, which reports failure with an empty picture. useBundledFonts has to run before the
// first SVG with text is drawn, because fontconfig reads its environment variable when it starts
// up.
void blit(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= dst.h) continue;
        for (int i = 0; i < src.w; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= dst.w) continue;
            const uint8_t* s = src.at(i, j);
            uint8_t* d = dst.at(tx, ty);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = s[3];
        }
    }
}

// Source-over blending on straight alpha, so each colour must be weighted by its own alpha and
// divided by the resulting one. Parts outside dst are skipped.
void blendOver(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= dst.h) continue;
        for (int i = 0; i < src.w; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= dst.w) continue;
            const uint8_t* s = src.at(i, j);
            uint8_t* d = dst.at(tx, ty);
            int sa = s[3];
            if (sa == 0) continue;
            int da = d[3];
            // Half-transparent 128 over opaque 255 gives 128 + 255 * 127 / 255 = 255, so an opaque
            // background stays opaque.
            int oa = sa + da * (255 - sa) / 255;
            for (int c = 0; c < 3; ++c) {
                // v is the mixed colour still multiplied by alpha. White at alpha 128 over opaque
                // black gives 32640, and dividing by 255 with rounding leaves 128.
                int v = (s[c] * sa * 255 + d[c] * da * (255 - sa)) / 255;
                d[c] = uint8_t(oa ? (v + oa / 2) / oa : 0);
            }
            d[3] = uint8_t(oa);
        }
    }
}

// The encoder may deliver its output in several pieces, so this appends to the vector behind ctx.
static void appendBytes(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<uint8_t*>(data);
    v->insert(v->end(), p, p + size);
}

// Rows are passed as tightly packed, 4 bytes per pixel. An empty result is what writePng takes as
// failure.
std::vector<uint8_t> encodePng(const Image& img) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(appendBytes, &out, img.w, img.h, 4, img.px.data(), img.w * 4);
    return out;
}

// Errors from creating the directory are ignored because the open that follows would fail and
// report them.
static bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

bool writePng(const fs::path& path, const Image& img) {
    if (img.w <= 0 || img.h <= 0) return false;
    auto bytes = encodePng(img);
    return !bytes.empty() && writeBytes(path, bytes);
}

// JPEG has no alpha channel, so the picture is first flattened onto white.
bool writeJpeg(const fs::path& path, const Image& img) {
    if (img.w <= 0 || img.h <= 0) return false;
    std::vector<uint8_t> rgb(size_t(img.w) * size_t(img.h) * 3);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* s = img.at(x, y);
            uint8_t* d = &rgb[(size_t(y) * size_t(img.w) + size_t(x)) * 3];
            // Adding 127 rounds the division: black at alpha 128 becomes (255 * 127 + 127) / 255 =
            // 127.
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * s[3] + 255 * (255 - s[3]) + 127) / 255);
        }
    std::vector<uint8_t> out;
    if (!stbi_write_jpg_to_func(appendBytes, &out, img.w, img.h, 3, rgb.data(), 92)) return false;
    return writeBytes(path, out);
}

std::string base64(const std::vector<uint8_t>& b) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    // Four characters for each started group of three bytes, so 4 bytes reserve 8.
    s.reserve((b.size() + 2) / 3 * 4);
    for (size_t i = 0; i < b.size(); i += 3) {
        // Packs up to three bytes into 24 bits and cuts them into four 6-bit indices. The two
        // bytes of Ma give 0x4D6100, hence TWE and one = for the absent byte.
        uint32_t v = uint32_t(b[i]) << 16;
        if (i + 1 < b.size()) v |= uint32_t(b[i + 1]) << 8;
        if (i + 2 < b.size()) v |= b[i + 2];
        s += t[(v >> 18) & 63];
        s += t[(v >> 12) & 63];
        s += i + 1 < b.size() ? t[(v >> 6) & 63] : '=';
        s += i + 2 < b.size() ? t[v & 63] : '=';
    }
    return s;
}

void useBundledFonts(const fs::path& fontDir, const fs::path& scratchDir) {
    std::error_code ec;
    fs::create_directories(scratchDir, ec);
    fs::path conf = scratchDir / "fonts.conf";
    std::ofstream f(conf);
    // Only the bundled fonts: system fonts differ between machines and would change the text pixels.
    f << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      << "  <dir>" << fs::absolute(fontDir).string() << "</dir>\n"
      << "  <cachedir>" << fs::absolute(scratchDir / "fc-cache").string() << "</cachedir>\n"
      << "  <config></config>\n</fontconfig>\n";
    // Closed before the variable is set, so that the whole configuration is on disk when
    // fontconfig opens it.
    f.close();
    // The last argument replaces a value already present in the environment.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

// Fits the document into a w by h viewport. The argument what just names the source in messages.
Image rasteriseSvg(const std::string& svgText, int w, int h, const std::string& what) {
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &err);
    if (!handle) {
        std::fprintf(stderr, "assetgen: %s: SVG does not parse: %s\n", what.c_str(), err ? err->message : "?");
        if (err) g_error_free(err);
        return {};
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    RsvgRectangle vp{0, 0, double(w), double(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &vp, &err);
    if (!ok) {
        std::fprintf(stderr, "assetgen: %s: SVG does not render: %s\n", what.c_str(), err ? err->message : "?");
        if (err) g_error_free(err);
    }
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surf);
    Image img(w, h);
    const uint8_t* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pixel is one 32-bit word in the machine's byte order, so it is read whole and
            // split by shifts. Rows are stride bytes apart.
            uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            uint8_t* d = img.at(x, y);
            // cairo keeps premultiplied colour; the game's textures are straight alpha
            d[0] = uint8_t(a ? (r * 255 + a / 2) / a : 0);
            // Example for one channel: a stored 128 at alpha 128 gives (128 * 255 + 64) / 128 =
            // 255, the full colour again.
            d[1] = uint8_t(a ? (g * 255 + a / 2) / a : 0);
            d[2] = uint8_t(a ? (b * 255 + a / 2) / a : 0);
            d[3] = uint8_t(a);
        }
    // Released before ok is tested, so both outcomes free the cairo and librsvg objects.
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    g_object_unref(handle);
    if (!ok) return {};
    return img;
}

Image rasteriseSvgFile(const fs::path& file, int w, int h) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "assetgen: missing art source %s\n", file.c_str());
        return {};
    }
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return rasteriseSvg(text, w, h, file.string());
}

}  // namespace assetgen
