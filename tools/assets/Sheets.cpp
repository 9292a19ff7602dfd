// SPDX-License-Identifier: MIT
// Sprite sheets: rectangle packing and the property-list writer.
#include "AssetGen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace assetgen {

// Packs frames into one texture and writes the property list that says where they lie. packSheet
// stores the positions in the frames and draws the texture; writeSheetPlist reads those positions
// and the texture size, so it has to come second and be given the same objects. This padding is
// added to a frame's rectangle when packing and again as the offset when drawing, which keeps two
// pixels between neighbours and along the borders.
static constexpr int kPad = 2;

// Fills in x and y of the frames and replaces texture on success. If even 4096 by 4096 is too
// small it returns false and leaves both as they were.
bool packSheet(std::vector<Frame>& frames, Image& texture) {
    // Try square-ish power-of-two sizes from small to large; the first that holds everything wins.
    for (int side = 64; side <= 4096; side *= 2) {
        // The order is 64x64, 64x128, 128x128, 128x256 and so on, growing one side at a time.
        for (int hside : {side, side * 2}) {
            if (hside > 4096) continue;
            int W = side, H = hside;
            std::vector<stbrp_rect> rects(frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                // The id leads back to the frame, so drawing does not depend on the order of
                // rects.
                rects[i].id = int(i);
                rects[i].w = frames[i].img.w + kPad;
                rects[i].h = frames[i].img.h + kPad;
            }
            // With at least as many nodes as the target is wide, the packer does not have to
            // coarsen widths.
            std::vector<stbrp_node> nodes(static_cast<size_t>(W));
            stbrp_context ctx;
            // The target is smaller by the padding because frames are later shifted by it. At
            // width 64 a 60-pixel frame fills a 62-wide rectangle, covers columns 2 to 61 and
            // leaves two free.
            stbrp_init_target(&ctx, W - kPad, H - kPad, nodes.data(), int(nodes.size()));
            if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) continue;
            // The sheet ends where its last frame does (and its padding): the game holds every sheet decoded,
            // so empty rows and columns would be memory spent on nothing.
            int usedW = 1, usedH = 1;
            for (auto& r : rects) usedW = std::max(usedW, r.x + r.w + kPad), usedH = std::max(usedH, r.y + r.h + kPad);
            // Cropping means the final size need not be a power of two: content ending at column
            // 100 gives a width of 102.
            W = std::min(W, usedW), H = std::min(H, usedH);
            texture = Image(W, H);
            for (auto& r : rects) {
                Frame& f = frames[size_t(r.id)];
                f.x = r.x + kPad;
                f.y = r.y + kPad;
                blit(texture, f.img, f.x, f.y);
            }
            return true;
        }
    }
    return false;
}

// Works character by character, so an ampersand it has just produced is not escaped again. Quotes
// are left alone, which suits element text but not attributes.
static std::string esc(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else
            o += c;
    }
    return o;
}

// Frames are stored unrotated and untrimmed, hence the zero offset and a source size equal to the
// frame size.
bool writeSheetPlist(const fs::path& path, const std::vector<Frame>& frames, const Image& texture,
                     const std::string& textureName) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Frame& f : frames) {
        int w = f.img.w, h = f.img.h;
        o << "    <key>" << esc(f.name) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << w << "," << h << "}}</string>\n"
          << "      <key>offset</key><string>{0,0}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceColorRect</key><string>{{0,0},{" << w << "," << h << "}}</string>\n"
          << "      <key>sourceSize</key><string>{" << w << "," << h << "}</string>\n"
          << "    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>realTextureFileName</key><string>" << esc(textureName) << "</string>\n"
      << "    <key>size</key><string>{" << texture.w << "," << texture.h << "}</string>\n"
      << "    <key>textureFileName</key><string>" << esc(textureName) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    // A failure here is ignored, since opening the file would then fail and print the message.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    f << o.str();
    return bool(f);
}

}  // namespace assetgen
