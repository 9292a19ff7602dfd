// SPDX-License-Identifier: MIT
// The contact sheet: every picture on a checkered ground with its name under it.
#include "AssetGen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace assetgen {

// Lays the pictures out as one SVG document, ten to a row, and renders it into a single PNG. Each
// picture is embedded as Base64 PNG data, so the SVG refers to no outside files. Captions pass
// through escXml(), which escapes & and < only: enough for text between tags, but not for
// attribute values.
static std::string escXml(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else
            o += c;
    }
    return o;
}

// The image pointers are read without a null check and stay the caller's. False means that the SVG
// did not render or the PNG was not written.
bool writeContactSheet(const fs::path& out, const std::vector<std::pair<std::string, const Image*>>& items) {
    const int cols = 10, cellW = 170, box = 140, cellH = 186;
    // Rounds up, so 23 items take (23 + 9) / 10 = 3 rows.
    int rows = int((items.size() + cols - 1) / cols);
    int W = cols * cellW, H = rows * cellH + 10;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" << W
      << "\" height=\"" << H
      << "\"><defs><pattern id=\"ck\" width=\"16\" height=\"16\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"16\" height=\"16\" fill=\"#c8c8d0\"/><rect width=\"8\" height=\"8\" fill=\"#9a9aa8\"/>"
         "<rect x=\"8\" y=\"8\" width=\"8\" height=\"8\" fill=\"#9a9aa8\"/></pattern></defs>"
         "<rect width=\"100%\" height=\"100%\" fill=\"#2a2a3a\"/>";
    for (size_t i = 0; i < items.size(); ++i) {
        const Image& img = *items[i].second;
        // Centres the 140 px box in its 170 px cell, leaving 15 px each side. Item 12 is in column
        // 2, row 1, so its box starts at (355, 194).
        int cx = int(i % cols) * cellW + (cellW - box) / 2, cy = int(i / cols) * cellH + 8;
        // Shrinks to fit but never enlarges: a 280x70 picture gets k = 0.5 and is drawn at 140x35,
        // a 32x32 one keeps its size.
        double k = std::min(1.0, std::min(double(box) / img.w, double(box) / img.h));
        double w = img.w * k, h = img.h * k;
        s << "<rect x=\"" << cx << "\" y=\"" << cy << "\" width=\"" << box << "\" height=\"" << box
          << "\" fill=\"url(#ck)\"/>";
        s << "<image x=\"" << cx + (box - w) / 2 << "\" y=\"" << cy + (box - h) / 2 << "\" width=\"" << w
          << "\" height=\"" << h << "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"
          << base64(encodePng(img)) << "\"/>";
        std::string name = items[i].first, sub;
        // A line break in the name splits the caption: the first part is the title, the rest goes
        // on the smaller line below.
        if (auto nl = name.find('\n'); nl != std::string::npos) {
            sub = name.substr(nl + 1);
            name = name.substr(0, nl);
        }
        int tx = int(i % cols) * cellW + cellW / 2;
        s << "<text x=\"" << tx << "\" y=\"" << cy + box + 15
          << "\" font-family=\"DejaVu Sans\" font-size=\"12\" fill=\"#ffffff\" text-anchor=\"middle\">" << escXml(name)
          << "</text>";
        // Gives the picture's own size, not the size it was scaled to.
        s << "<text x=\"" << tx << "\" y=\"" << cy + box + 29
          << "\" font-family=\"DejaVu Sans\" font-size=\"10\" fill=\"#a8a8c0\" text-anchor=\"middle\">" << escXml(sub)
          << " " << img.w << "x" << img.h << "</text>";
    }
    s << "</svg>";
    Image sheet = rasteriseSvg(s.str(), W, H, "contact sheet");
    // rasteriseSvg reports failure as an empty picture, so this has to come before the write.
    if (sheet.w == 0) return false;
    return writePng(out, sheet);
}

}  // namespace assetgen
