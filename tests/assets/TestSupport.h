// SPDX-License-Identifier: MIT
#pragma once
// Shared helpers of the asset tests: the manifest, the res/ folder, pictures and property lists.

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

namespace fs = std::filesystem;

/// One manifest entry as the tests see it.
struct Asset {
    std::string name, kind, sheet, source, file;
    int w = 0, h = 0;
    bool music = false;
    std::vector<std::pair<int, int>> layout;  // map pages: level-button places, y up
    std::string pathColour;                   // map pages: "#rrggbb" of the drawn path
};

/// The repository root the tests were built for.
fs::path repoRoot();
/// The folder of generated files, res/ under the root.
fs::path resDir();
/// The generator executable.
fs::path generator();
/// Every entry of assets/manifest.json; fails the current test when it cannot be read.
const std::vector<Asset>& manifest();
/// Sheet property list name to texture name, from the manifest.
const std::map<std::string, std::string>& sheets();

/// Size of a picture file (PNG or JPEG), or nothing when it does not decode.
std::optional<std::pair<int, int>> pictureSize(const fs::path& file);
/// Decodes a picture to RGBA; empty when it does not decode.
std::vector<unsigned char> pictureRgba(const fs::path& file, int& w, int& h);

/// A parsed sprite sheet: frame rectangles and the texture it names.
struct Sheet {
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::map<std::string, Rect> frames;
    std::map<std::string, std::string> rotated;
    std::string texture;
    int texW = 0, texH = 0;
    std::string error;  // empty when the sheet parsed
};
/// Parses "{{x,y},{w,h}}" / "{w,h}" strings; false on any other text.
bool parseRect(const std::string& s, Sheet::Rect& r);
/// Parses "{w,h}"; false on any other text.
bool parsePair(const std::string& s, int& a, int& b);
/// Reads a format-2 property-list sheet.
Sheet readSheet(const fs::path& plist);
/// The top-level dict of a property list as key to value node.
std::map<std::string, pugi::xml_node> plistDict(const pugi::xml_document& doc);

/// Runs a shell command; its exit status.
int run(const std::string& cmd);
/// Every regular file under dir, as paths relative to it, sorted.
std::vector<fs::path> filesUnder(const fs::path& dir);
/// The whole file as bytes (empty when unreadable).
std::string readAll(const fs::path& file);

}  // namespace assettest
