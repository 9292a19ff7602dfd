// SPDX-License-Identifier: MIT
#include "render/SpriteFrame.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/PropertyList.h"

namespace ov {

// Describes regions of textures as sprite frames and fills a shared cache of them, by name, from
// property-list sheets. Both sheet loaders meet in addFrames(), which parses the text, settles the
// format and the texture, then reads the entries one at a time through readFrame(). A bad entry is
// skipped, while a bad sheet fails as a whole before any frame is stored. Sheets loaded from a
// file are also remembered by resolved path, so loading one again does no work.
SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(imageFile), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // A missing or zero original size means an untrimmed frame, so the region's own size stands
    // in.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

// Takes a part of the frame in upright frame pixels, y down, and gives its corners in the order
// drawQuad() expects: bottom left, bottom right, top right, top left.
void SpriteFrame::texCoordsFor(const Rect& s, Vec2 (&uv)[4]) const {
    // Without a texture the divisor is 1, which leaves the coordinates in pixels.
    float tw = texture_ ? float(texture_->pixelsWide()) : 1.0f, th = texture_ ? float(texture_->pixelsHigh()) : 1.0f;
    float x = rect_.origin.x, y = rect_.origin.y;
    float l = s.origin.x, t = s.origin.y, r = s.origin.x + s.size.width, b = s.origin.y + s.size.height;
    auto at = [&](float px, float py) -> Vec2 {
        // Turned 90° clockwise: the frame's point (px, py) sits at (h - py, px) inside the sheet region.
        if (rotated_) return {(x + rect_.size.height - py) / tw, (y + px) / th};
        return {(x + px) / tw, (y + py) / th};
    };
    // For a rotated 30 x 20 frame at (100, 50), the bottom left (0, 20) lands on sheet pixel (100,
    // 50) and the top left (0, 0) on (120, 50).
    uv[0] = at(l, b);
    uv[1] = at(r, b);
    uv[2] = at(r, t);
    uv[3] = at(l, t);
}

// The cache

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

namespace {

// Keeps the slash, so a file name can be appended directly: "ui/main.plist" gives "ui/", and a
// bare name gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "ui.v2/main" becomes "ui.v2/main.png", not
    // "ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// One frame's entry, in any of the sheet formats 0 to 3.
bool readFrame(const PlistValue& d, int format, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    float x, y, w, h;
    rotated = false;
    offset = {};
    original = {};
    // Format 0 spells each number out under its own key. Only the presence of the four region keys
    // is tested here; one that is not numeric reads as 0, and a zero width or height is refused at
    // the end.
    if (format == 0) {
        const char* keys[] = {"x", "y", "width", "height"};
        for (const char* k : keys)
            if (!d.find(k)) return false;
        rect = Rect(float(d.number("x", 0)), float(d.number("y", 0)), float(d.number("width", 0)),
                    float(d.number("height", 0)));
        offset = Vec2(float(d.number("offsetX", 0)), float(d.number("offsetY", 0)));
        original = Size(float(d.number("originalWidth", 0)), float(d.number("originalHeight", 0)));
    } else if (format == 3) {
        // An absent key yields an empty string, which fails to parse, so this also covers a
        // missing region.
        if (!parseRectText(d.string("textureRect"), x, y, w, h)) return false;
        rect = Rect(x, y, w, h);
        if (const PlistValue* r = d.find("textureRotated")) rotated = r->boolean();
        // The results are ignored on purpose of leniency: parsePair() writes nothing on failure,
        // so a malformed offset or source size stays zero, and a zero source size later falls back
        // to the region's size.
        parsePair(d.string("spriteOffset", "{0,0}"), offset.x, offset.y);
        parsePair(d.string("spriteSourceSize", "{0,0}"), original.width, original.height);
    } else {
        if (!parseRectText(d.string("frame"), x, y, w, h)) return false;
        rect = Rect(x, y, w, h);
        if (const PlistValue* r = d.find("rotated")) rotated = r->boolean();
        // In formats 1 and 2 the offset and source size may be absent, but one that is present and
        // malformed rejects the frame.
        if (d.find("offset") && !parsePair(d.string("offset"), offset.x, offset.y)) return false;
        if (d.find("sourceSize") && !parsePair(d.string("sourceSize"), original.width, original.height)) return false;
    }
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0) return false;
    return true;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils& fu = FileUtils::instance();
    std::string path = fu.fullPathFor(plist);
    // Keyed by the resolved path, so different names for one file count as the same sheet.
    // `textureFile` is not looked at for a sheet already loaded.
    if (sheets_.count(path)) return true;
    std::string text;
    if (!fu.readFile(path, text) || text.empty()) {
        logLine("SpriteFrameCache: cannot read sprite sheet '%s'", plist.c_str());
        return false;
    }
    Texture* texture = textureFile.empty() ? nullptr : TextureCache::instance().addImage(textureFile);
    if (!textureFile.empty() && !texture) {
        logLine("SpriteFrameCache: sheet '%s' has no texture '%s'", plist.c_str(), textureFile.c_str());
        return false;
    }
    if (texture) texture->setReleaseWhenHidden(false);  // a sheet serves many screens: it stays
    if (!addFrames(text, texture, plist, path, !textureFile.empty())) return false;
    // Recorded only after success, so a sheet that failed can be tried again.
    sheets_.insert(path);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, Texture* texture,
                                               const std::string& name) {
    if (!texture) {
        logLine("SpriteFrameCache: sheet '%s' has no texture", name.c_str());
        return false;
    }
    // The sheet has no path and is not entered in `sheets_`, so a second call parses the text
    // again and replaces the frames.
    return addFrames(plistText, texture, name, "", true);
}

bool SpriteFrameCache::addFrames(const std::string& text, Texture* texture, const std::string& name,
                                 const std::string& plistPath, bool textureGiven) {
    PlistValue root;
    std::string error;
    // XML that parses but has no dictionary at its root leaves `error` empty, which selects the
    // other log text.
    if (!PropertyList::parse(text, root, error) || !root.isDict()) {
        logLine("SpriteFrameCache: sprite sheet '%s' is malformed (%s)", name.c_str(),
                error.empty() ? "no dictionary" : error.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        logLine("SpriteFrameCache: sprite sheet '%s' has no \"frames\" dictionary", name.c_str());
        return false;
    }
    const PlistValue* meta = root.find("metadata");
    // Checked before it becomes an int: a number beyond the int range in the file must not wrap into 0 to 3.
    const double formatNumber = meta ? meta->number("format", 2) : 2;
    if (!(formatNumber >= 0 && formatNumber <= 3)) {
        logLine("SpriteFrameCache: sprite sheet '%s' has unknown format %g", name.c_str(), formatNumber);
        return false;
    }
    // The fraction is cut off, so 2.5 is read as format 2.
    const int format = int(formatNumber);
    if (!textureGiven) {
        std::string file = meta ? meta->string("textureFileName") : "";
        std::string texPath;
        if (!file.empty()) {
            // The name is tried beside the sheet first: "ui/main.plist" naming "main.png" looks
            // for "ui/main.png", then for "main.png" as written.
            texPath = folderOf(plistPath) + file;
            if (!FileUtils::instance().isFileExist(texPath)) texPath = file;
        } else {
            texPath = withPngExtension(plistPath);
        }
        texture = TextureCache::instance().addImage(texPath);
        if (!texture) {
            logLine("SpriteFrameCache: sprite sheet '%s' lacks its texture '%s'", name.c_str(), texPath.c_str());
            return false;
        }
        texture->setReleaseWhenHidden(false);  // a sheet serves many screens: it stays
    }
    int skipped = 0;
    std::string firstSkipped;
    for (const auto& [frameName, d] : frames->entries()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        bool ok = d.isDict() && readFrame(d, format, rect, rotated, offset, original);
        // `rect` holds the upright size, but a rotated frame lies on its side in the sheet. One of
        // 30 x 20 at (100, 50) covers 20 x 30 pixels and must fit up to (120, 80).
        float w = rotated ? rect.size.height : rect.size.width, h = rotated ? rect.size.width : rect.size.height;
        ok = ok && rect.origin.x + w <= static_cast<float>(texture->pixelsWide()) &&
             rect.origin.y + h <= static_cast<float>(texture->pixelsHigh());
        if (!ok) {
            // Only the first name is kept, so a broken sheet logs one line however many frames it
            // loses.
            if (skipped++ == 0) firstSkipped = frameName;
            continue;
        }
        // A frame of the same name from an earlier sheet is replaced.
        frames_[frameName] = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
    }
    if (skipped)
        logLine("SpriteFrameCache: sprite sheet '%s': %d frame(s) with missing or bad keys skipped, first '%s'",
                name.c_str(), skipped, firstSkipped.c_str());
    // Skipped frames do not fail the sheet, even when none is left.
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// Resolves the name just as loading does, so both look up the same key.
bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return sheets_.count(FileUtils::instance().fullPathFor(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that the cache alone still holds the frame. erase() returns the next
        // entry, so the iterator is advanced only in the other branch.
        if (it->second->refCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // The sheet list has to go with the frames; otherwise loading a sheet again would return early
    // and its frames would stay missing.
    sheets_.clear();
}

}  // namespace ov
