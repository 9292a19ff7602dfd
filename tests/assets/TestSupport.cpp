// SPDX-License-Identifier: MIT
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace assettest {

// Gives the asset tests their paths, the parsed manifest, picture and sheet readers, and a way to
// run commands. The repository root and the generator path are fixed by macros when the tests are
// built, and the other paths derive from the root. The manifest is read once, on first use, and
// shared from then on. Readers report bad input through their results, as an empty value, false or
// an error text, so that the calling test decides what to assert.
fs::path repoRoot() { return ORBVEIL_REPO_ROOT; }
fs::path resDir() { return repoRoot() / "res"; }
fs::path generator() { return ORBVEIL_ASSETGEN; }

// Binary mode keeps the bytes as they are, which the WAV decoder's offsets depend on.
std::string readAll(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

namespace {
struct Loaded {
    std::vector<Asset> assets;
    std::map<std::string, std::string> sheets;
};
const Loaded& load() {
    // A function-local static: the lambda runs on the first call and later calls return the same
    // object.
    static Loaded l = [] {
        Loaded r;
        rapidjson::Document d;
        std::string text = readAll(repoRoot() / "assets/manifest.json");
        d.Parse(text.c_str());
        if (d.HasParseError() || !d.IsObject() || !d.HasMember("assets")) {
            ADD_FAILURE() << "assets/manifest.json does not parse";
            return r;
        }
        // By index: rapidjson's iterator comparison is ambiguous under C++20's reversed operators.
        const rapidjson::Value& sheets = d["sheets"];
        for (rapidjson::SizeType i = 0; i < sheets.MemberCount(); ++i) {
            const auto& s = sheets.MemberBegin()[i];
            r.sheets[s.name.GetString()] = s.value.GetString();
        }
        for (auto& a : d["assets"].GetArray()) {
            Asset e;
            // A field that is absent or not a string becomes an empty string, so optional fields
            // need no test of their own.
            auto str = [&](const char* k) {
                return a.HasMember(k) && a[k].IsString() ? std::string(a[k].GetString()) : std::string();
            };
            e.name = str("name");
            e.kind = str("kind");
            e.sheet = str("sheet");
            e.source = str("source");
            e.file = str("file");
            // Anything but a two-element array leaves the size at 0 by 0.
            if (a.HasMember("size") && a["size"].IsArray() && a["size"].Size() == 2) {
                e.w = a["size"][0].GetInt();
                e.h = a["size"][1].GetInt();
            }
            e.music = a.HasMember("music") && a["music"].IsBool() && a["music"].GetBool();
            e.pathColour = str("pathColour");
            // Entries that are not pairs are left out, so the layout can be shorter than the array
            // in the manifest.
            if (a.HasMember("layout") && a["layout"].IsArray())
                for (auto& pt : a["layout"].GetArray())
                    if (pt.IsArray() && pt.Size() == 2) e.layout.emplace_back(pt[0].GetInt(), pt[1].GetInt());
            r.assets.push_back(e);
        }
        return r;
    }();
    return l;
}
}  // namespace

// The reference points into the static object in load, so callers may keep it while the tests run.
const std::vector<Asset>& manifest() { return load().assets; }
const std::map<std::string, std::string>& sheets() { return load().sheets; }

std::optional<std::pair<int, int>> pictureSize(const fs::path& file) {
    int w, h, n;
    // stbi_info reads only the header, so this is much cheaper than decoding the picture.
    if (!stbi_info(file.c_str(), &w, &h, &n)) return std::nullopt;
    return std::make_pair(w, h);
}

std::vector<unsigned char> pictureRgba(const fs::path& file, int& w, int& h) {
    int n;
    // The 4 asks for four channels whatever the file holds; n receives the file's own count and is
    // not used. That is why the copy below takes w * h * 4 bytes.
    unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!p) return {};
    std::vector<unsigned char> v(p, p + size_t(w) * size_t(h) * 4);
    // The pixels were copied into the vector, so stb's buffer can be freed here.
    stbi_image_free(p);
    return v;
}

bool parseRect(const std::string& s, Sheet::Rect& r) {
    // No spaces are accepted, and the position may be negative but the size may not.
    // "{{2,-4},{30,16}}" gives x 2, y -4, w 30, h 16. On a mismatch r keeps its old value.
    static const std::regex re(R"(^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$)");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    r = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    return true;
}

bool parsePair(const std::string& s, int& a, int& b) {
    static const std::regex re(R"(^\{(-?\d+),(-?\d+)\}$)");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    a = std::stoi(m[1]);
    b = std::stoi(m[2]);
    return true;
}

// A property list puts each key before its value as siblings, so the element after a key is its
// value. The nodes are handles into doc, which must outlive the map. If a key is repeated, the
// last one wins.
std::map<std::string, pugi::xml_node> plistDict(const pugi::xml_document& doc) {
    std::map<std::string, pugi::xml_node> out;
    pugi::xml_node dict = doc.child("plist").child("dict");
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) out[k.text().get()] = k.next_sibling();
    return out;
}

Sheet readSheet(const fs::path& plist) {
    Sheet s;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        s.error = "does not parse as XML";
        return s;
    }
    auto top = plistDict(doc);
    // Nothing below can work without these two, so this returns early. Later problems set the
    // error and reading continues, so a sheet can have both an error and frames, and the last
    // error found is the one kept.
    if (!top.count("frames") || !top.count("metadata")) {
        s.error = "lacks frames or metadata";
        return s;
    }
    pugi::xml_node meta = top["metadata"];
    std::map<std::string, pugi::xml_node> md;
    for (pugi::xml_node k = meta.child("key"); k; k = k.next_sibling("key")) md[k.text().get()] = k.next_sibling();
    if (!md.count("format") || md["format"].text().as_int() != 2) s.error = "format is not 2";
    s.texture = md.count("textureFileName") ? md["textureFileName"].text().get() : "";
    if (!md.count("size") || !parsePair(md["size"].text().get(), s.texW, s.texH)) s.error = "bad size";
    for (pugi::xml_node k = top["frames"].child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node fd = k.next_sibling("dict");
        std::map<std::string, pugi::xml_node> f;
        for (pugi::xml_node fk = fd.child("key"); fk; fk = fk.next_sibling("key"))
            f[fk.text().get()] = fk.next_sibling();
        Sheet::Rect r;
        if (!f.count("frame") || !parseRect(f["frame"].text().get(), r)) {
            s.error = std::string("bad frame rectangle for ") + k.text().get();
            // A frame with a bad rectangle is left out of both maps, while the rest are still
            // read.
            continue;
        }
        s.frames[k.text().get()] = r;
        // A boolean in a property list is an empty element named true or false, so the element's
        // name is the value. An empty string means the key is absent.
        s.rotated[k.text().get()] = f.count("rotated") ? f["rotated"].name() : "";
    }
    return s;
}

// std::system returns a wait status, not an exit code. A command ended by a signal has no exit
// code and gives -1.
int run(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives the end iterator and so
    // an empty list.
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir));
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace assettest
