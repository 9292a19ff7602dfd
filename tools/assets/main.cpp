// SPDX-License-Identifier: MIT
// orbveil_assetgen: builds every generated file under res/ from the sources under assets/.
//   orbveil_assetgen <repo-root> [--out DIR] [--contact FILE|none] [--icons DIR|none]
//                    [--only images|fonts|particles|sounds|icons]
#include "AssetGen.h"

#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace assetgen;

namespace {

// One asset from the manifest, with strings left empty and sizes left 0 when the JSON lacks a
// usable value. source is compared with "svg" for a frame, and is a path below the repo root for a
// "copy" entry.
struct Entry {
    std::string name, kind, sheet, source;
    int w = 0, h = 0;
};

// Fills sheets (plist path to texture file name) and entries in file order. A file that can't be
// read or has the wrong outer shape fails at once, while a bad entry is reported and skipped so
// that one run lists them all. Either way the result is false, and main stops before it writes
// anything.
bool readManifest(const fs::path& file, std::vector<Entry>& entries, std::map<std::string, std::string>& sheets) {
    std::ifstream f(file);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", file.c_str());
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    rapidjson::Document d;
    // Parse copies the strings it keeps, so the temporary text may go away after this statement.
    d.Parse(ss.str().c_str());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("assets") || !d["assets"].IsArray() ||
        !d.HasMember("sheets")) {
        std::fprintf(stderr, "assetgen: %s is not a valid manifest\n", file.c_str());
        return false;
    }
    // GetObject below asserts on any other type, hence this check first.
    if (!d["sheets"].IsObject()) {
        std::fprintf(stderr, "assetgen: %s: \"sheets\" is not an object\n", file.c_str());
        return false;
    }
    // Sheets are read before the entries because each frame is checked against them. A sheet whose
    // value isn't a string is dropped here, so a frame that names it is rejected later.
    for (auto& s : d["sheets"].GetObject())
        if (s.value.IsString()) sheets[s.name.GetString()] = s.value.GetString();
    // A missing key and a value of another type both give an empty string. HasMember has to come
    // first, since operator[] asserts on a key that isn't there.
    auto str = [](const rapidjson::Value& o, const char* key) {
        return o.HasMember(key) && o[key].IsString() ? std::string(o[key].GetString()) : std::string();
    };
    bool ok = true;
    size_t index = 0;
    for (auto& a : d["assets"].GetArray()) {
        // Counted before the checks, so the number in the message starts at 1 for the first entry.
        ++index;
        Entry e;
        if (a.IsObject()) {
            e.name = str(a, "name");
            e.kind = str(a, "kind");
            e.sheet = str(a, "sheet");
            // "src" wins whenever it is present; "source" is read only when there is no "src" key.
            e.source = a.HasMember("src") ? str(a, "src") : str(a, "source");
            if (a.HasMember("size") && a["size"].IsArray() && a["size"].Size() == 2 && a["size"][0].IsInt() &&
                a["size"][1].IsInt()) {
                e.w = a["size"][0].GetInt();
                e.h = a["size"][1].GetInt();
            }
        }
        // Only pictures rasterised from SVG need a size, from 1 to 4096 on each side. A frame from
        // another source, such as a baked digit, may leave it out.
        bool picture = e.kind == "file" || (e.kind == "frame" && e.source == "svg");
        if (e.name.empty() || e.kind.empty() || (picture && (e.w <= 0 || e.h <= 0 || e.w > 4096 || e.h > 4096)) ||
            (e.kind == "frame" && !sheets.count(e.sheet))) {
            std::fprintf(stderr, "assetgen: %s: entry %zu is incomplete (name, kind, sheet or size)\n", file.c_str(),
                         index);
            ok = false;
            continue;
        }
        entries.push_back(e);
    }
    return ok;
}

// Keeps the folder and swaps the extension: "ui/play.png" gives assets/art/ui/play.svg below root.
fs::path artFile(const fs::path& root, const std::string& name) {
    fs::path n(name);
    return root / "assets/art" / n.parent_path() / (n.stem().string() + ".svg");
}

// copy_file resets ec, so a failure to create the folder isn't reported by itself; it shows up as
// the copy failing.
bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
    return !ec;
}

}  // namespace

// Returns 0 on success, 1 when the manifest or any step failed, and 2 for bad arguments. After the
// manifest is read, a failure only clears ok and the run goes on, so the remaining outputs are
// still attempted and their errors reported.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <repo-root> [--out DIR] [--contact FILE|none] [--icons DIR|none] "
                     "[--only images|fonts|particles|sounds|icons]\n",
                     argv[0]);
        return 2;
    }
    fs::path root = argv[1];
    fs::path out = root / "res";
    fs::path contact = root / "docs/art/contact-sheet.png";
    // The desktop icons live beside the desktop program, not under res/: a run that writes res/ elsewhere
    // (a test comparing with the committed files) leaves them alone unless --icons says where.
    fs::path icons = root / "platform/desktop/icons";
    bool outGiven = false, iconsGiven = false;
    std::string only;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Each option needs a value after it. One given last, such as a trailing "--out", matches
        // no branch and ends as an unknown argument.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i], outGiven = true;
        else if (a == "--icons" && i + 1 < argc)
            icons = argv[++i], iconsGiven = true;
        else if (a == "--contact" && i + 1 < argc)
            contact = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "assetgen: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    auto want = [&](const char* step) { return only.empty() || only == step; };

    std::vector<Entry> entries;
    std::map<std::string, std::string> sheets;
    if (!readManifest(root / "assets/manifest.json", entries, sheets)) return 1;

    // The process id keeps two runs at the same time from sharing a scratch folder. It is removed
    // at the end of main.
    fs::path scratch = fs::temp_directory_path() / ("orbveil-assetgen-" + std::to_string(getpid()));
    useBundledFonts(root / "assets/fonts", scratch);
    const fs::path boldTtf = root / "assets/fonts/DejaVuSans-Bold.ttf";
    bool ok = true;

    // Pictures kept for the contact sheet, in manifest order.
    std::vector<std::pair<std::string, Image>> shown;

    if (want("images") || want("fonts")) {
        for (auto& [sheet, texture] : sheets) {
            // A sheet whose path starts with "fonts/" belongs to the fonts step and any other to
            // the images step, so --only fonts still bakes the digit sheets but skips the rest.
            bool digits = sheet.rfind("fonts/", 0) == 0;
            if (digits ? !want("fonts") : !want("images")) continue;
            std::vector<Frame> frames;
            if (sheet == "fonts/number/5.plist")
                frames = bakeDigits(boldTtf, "number_5", 40, 0xfff8a0, 0xff9a10, 0x4a1a00, 3);
            else if (sheet == "fonts/number/4.plist")
                frames = bakeDigits(boldTtf, "number_4", 58, 0xffffff, 0xff4a8a, 0x5a0030, 4);
            else
                for (const Entry& e : entries) {
                    if (e.kind != "frame" || e.sheet != sheet) continue;
                    Frame f;
                    f.name = e.name;
                    f.img = rasteriseSvgFile(artFile(root, e.name), e.w, e.h);
                    // Zero width marks a picture that could not be rasterised. The frame is left
                    // out, and the check after this loop then names it as not produced.
                    if (f.img.w == 0)
                        ok = false;
                    else
                        frames.push_back(std::move(f));
                }
            // the manifest's frames of this sheet must all come out
            for (const Entry& e : entries)
                if (e.kind == "frame" && e.sheet == sheet &&
                    std::none_of(frames.begin(), frames.end(), [&](const Frame& f) { return f.name == e.name; })) {
                    std::fprintf(stderr, "assetgen: %s: frame %s was not produced\n", sheet.c_str(), e.name.c_str());
                    ok = false;
                }
            // Sorting by name makes the packing input independent of the order of entries in the
            // manifest.
            std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
            Image tex;
            if (!packSheet(frames, tex)) {
                std::fprintf(stderr, "assetgen: %s does not fit in a 4096 x 4096 texture\n", sheet.c_str());
                ok = false;
                continue;
            }
            fs::path plist = out / sheet;
            // The texture name is relative to the plist's folder: for fonts/number/5.plist it
            // lands in out/fonts/number. Since &= doesn't short-circuit, the plist is written even
            // if the texture failed.
            ok &= writePng(plist.parent_path() / texture, tex);
            ok &= writeSheetPlist(plist, frames, tex, texture);
            std::printf("sheet %-22s %3zu frames, texture %dx%d\n", sheet.c_str(), frames.size(), tex.w, tex.h);
            // The images are moved out, so this has to stay after packing and writing, the last
            // use of frames.
            for (Frame& f : frames) shown.emplace_back(f.name + "\n(" + sheet + ")", std::move(f.img));
        }
    }
    if (want("images")) {
        int n = 0;
        for (const Entry& e : entries) {
            if (e.kind != "file") continue;
            Image img = rasteriseSvgFile(artFile(root, e.name), e.w, e.h);
            if (img.w == 0) {
                ok = false;
                continue;
            }
            fs::path p = out / e.name;
            // Only the exact extension ".jpg" selects JPEG; any other name is written as PNG.
            ok &= p.extension() == ".jpg" ? writeJpeg(p, img) : writePng(p, img);
            shown.emplace_back(e.name + "\n(file)", std::move(img));
            ++n;
        }
        std::printf("image files: %d\n", n);
    }
    if (want("fonts")) {
        ok &= bakeBitmapFont(boldTtf, out / "ui_font.fnt", "ui_font.png", 34, 3);
        for (const Entry& e : entries)
            if (e.kind == "copy") {
                // The font licence goes beside each copied file. Several copies into one folder
                // just overwrite it with the same text.
                ok &= copyFile(root / e.source, out / e.name);
                ok &= copyFile(root / "assets/fonts/LICENSE-DejaVu.txt",
                               (out / e.name).parent_path() / "LICENSE-DejaVu.txt");
            }
        std::printf("bitmap font: ui_font.fnt\n");
    }
    if (want("particles")) {
        ok &= writeParticles(out);
        std::printf("particles: bubble_exp.plist winStar.plist starsLz.plist\n");
    }
    if (want("sounds")) {
        std::vector<SoundReport> rep;
        ok &= writeSounds(out, rep);
        for (auto& r : rep)
            std::printf("sound %-28s %5.2f s  peak %6.2f dBFS  loudest 400 ms %6.2f dBFS\n", r.name.c_str(), r.seconds,
                        r.peakDb, r.loudDb);
    }
    // With --out alone the icons are skipped, even under --only icons; adding --icons DIR turns
    // them on again.
    if (want("icons") && icons != "none" && (iconsGiven || !outGiven)) {
        // The application icon at the sizes desktops ask for, plus the source itself as the scalable one.
        const fs::path svg = root / "assets/icons/orbveil.svg";
        if (!fs::exists(svg)) {
            // A missing icon source counts as an error only when icons were asked for by name; a
            // full run passes over it silently.
            if (only == "icons") {
                std::fprintf(stderr, "assetgen: cannot read %s\n", svg.c_str());
                ok = false;
            }
        } else {
            for (int px : {48, 64, 128, 256, 512}) {
                const std::string dir = std::to_string(px) + "x" + std::to_string(px);
                Image img = rasteriseSvgFile(svg, px, px);
                std::error_code mk;
                fs::create_directories(icons / dir / "apps", mk);
                // A failed rasterisation doesn't have the width px, so the test stops there and no
                // file is written. For 48 the path is 48x48/apps/orbveil.png.
                if (img.w != px || !writePng(icons / dir / "apps/orbveil.png", img)) {
                    std::fprintf(stderr, "assetgen: cannot write the %s icon\n", dir.c_str());
                    ok = false;
                }
            }
            ok &= copyFile(svg, icons / "scalable/apps/orbveil.svg");
            std::printf("icons: %s (48 to 512 px and scalable)\n", icons.c_str());
        }
    }
    // Needs a full run, because after --only the list shown would hold just part of the pictures
    // and the sheet would be overwritten with gaps.
    if (contact != "none" && only.empty()) {
        std::vector<std::pair<std::string, const Image*>> items;
        items.reserve(shown.size());
        // items points into shown, so shown must not grow or be changed until the contact sheet is
        // written.
        for (auto& [n, img] : shown) items.emplace_back(n, &img);
        ok &= writeContactSheet(contact, items);
        std::printf("contact sheet: %s (%zu pictures)\n", contact.c_str(), items.size());
    }
    std::error_code ec;
    // The error_code overload doesn't throw on a filesystem error, and a leftover scratch folder
    // doesn't change the exit code.
    fs::remove_all(scratch, ec);
    if (!ok) std::fprintf(stderr, "assetgen: FAILED (see messages above)\n");
    return ok ? 0 : 1;
}

// Sanitizer builds: the font and text libraries keep process-wide caches that they never free;
// those are theirs, not leaks of the generator.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name and reads one pattern per line. Adjacent
    // literals are joined, so the "leak:" that ends the first one belongs to libharfbuzz in the
    // second.
    return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:librsvg\nleak:libcairo\nleak:"
           "libharfbuzz\nleak:libfreetype\n";
}
