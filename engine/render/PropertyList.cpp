// SPDX-License-Identifier: MIT
#include "render/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ov {
namespace {

// Turns property-list XML into a tree of PlistValue nodes and converts their text to numbers on
// demand. PropertyList::parse finds the root element and hands it to PlistReader, which descends
// recursively and gives up on the whole document at the first element it cannot place. Scalars
// keep their raw text, so a bad number is noticed only when an accessor asks for it and returns
// the fallback. The pair and rectangle parsers work on such text and share the strict number
// conversion here.
bool toNumber(const std::string& s, double& out) {
    const char* b = s.c_str();
    while (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r') ++b;
    if (!*b) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(b, &end);
    // No digits, a value out of double's range, and the "inf" or "nan" that strtod accepts are all
    // refused.
    if (end == b || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Only white space may follow the number, so "12px" fails; `out` is written on success alone.
    if (*end) return false;
    out = v;
    return true;
}

bool readValue(const pugi::xml_node& n, PlistValue& v, int depth);

}  // namespace

// A linear search in file order; when a key occurs twice, the first entry wins.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [k, v] : dict_)
        if (k == key) return &v;
    return nullptr;
}

double PlistValue::number(double fallback) const {
    double v;
    if ((kind_ == Kind::Integer || kind_ == Kind::Real || kind_ == Kind::String) && toNumber(text_, v)) return v;
    // A boolean counts as 1 or 0 here and does not give the fallback.
    if (kind_ == Kind::Bool) return text_ == "true" ? 1 : 0;
    return fallback;
}

// Strings are not interpreted, so a string holding "true" or "1" gives the fallback.
bool PlistValue::boolean(bool fallback) const {
    if (kind_ == Kind::Bool) return text_ == "true";
    double v;
    if ((kind_ == Kind::Integer || kind_ == Kind::Real) && toNumber(text_, v)) return v != 0;
    return fallback;
}

double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->number(fallback) : fallback;
}

std::string PlistValue::string(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    // The kind must match: an integer or real under `key` gives the fallback, not its digits.
    return (v && (v->kind_ == Kind::String || v->kind_ == Kind::Data)) ? v->text_ : fallback;
}

// The friend does the filling; a free helper forwards to it.
class PlistReader {
public:
    static bool read(const pugi::xml_node& n, PlistValue& v, int depth) {
        if (depth > 64) return false;  // a hostile file cannot exhaust the stack
        std::string name = n.name();
        if (name == "dict") {
            v.kind_ = PlistValue::Kind::Dict;
            std::string key;
            bool haveKey = false;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                // Comments and other nodes that are not elements are passed over.
                if (c.type() != pugi::node_element) continue;
                if (std::strcmp(c.name(), "key") == 0) {
                    // Held until the next value element; a second key in a row replaces the first,
                    // and a key with no value after it is dropped.
                    key = c.child_value();
                    haveKey = true;
                    continue;
                }
                // A value must have a key of its own, which is why the flag is cleared after each
                // entry.
                if (!haveKey) return false;
                PlistValue child;
                if (!read(c, child, depth + 1)) return false;
                v.dict_.emplace_back(key, std::move(child));
                haveKey = false;
            }
            return true;
        }
        if (name == "array") {
            v.kind_ = PlistValue::Kind::Array;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                PlistValue child;
                if (!read(c, child, depth + 1)) return false;
                v.array_.push_back(std::move(child));
            }
            return true;
        }
        if (name == "string")
            v.kind_ = PlistValue::Kind::String;
        else if (name == "integer")
            v.kind_ = PlistValue::Kind::Integer;
        else if (name == "real")
            v.kind_ = PlistValue::Kind::Real;
        else if (name == "data")
            v.kind_ = PlistValue::Kind::Data;
        else if (name == "date")
            v.kind_ = PlistValue::Kind::String;
        else if (name == "true" || name == "false") {
            v.kind_ = PlistValue::Kind::Bool;
            v.text_ = name;
            return true;
        } else {
            return false;
        }
        // Stored unchecked, and empty for an element without text; number() and boolean() do the
        // conversion later.
        v.text_ = n.child_value();
        return true;
    }
};

namespace {
bool readValue(const pugi::xml_node& n, PlistValue& v, int depth) { return PlistReader::read(n, v, depth); }
}  // namespace

bool PropertyList::parse(const std::string& xml, PlistValue& root, std::string& error) {
    // Reset first, so a reused `root` carries nothing over from an earlier parse.
    root = PlistValue();
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        error = std::string("not XML: ") + r.description();
        return false;
    }
    pugi::xml_node top = doc.child("plist");
    if (!top) top = doc.document_element();  // a bare <dict> is accepted too
    // Below <plist> the first element is the value, whatever comments precede it. With no document
    // element `top` is null, its name is empty, and the null node reaches the check below.
    pugi::xml_node value = std::strcmp(top.name(), "plist") == 0
                               ? top.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; })
                               : top;
    if (!value) {
        error = "no root value";
        return false;
    }
    if (!readValue(value, root, 0)) {
        // The reader may have filled part of the tree before failing; the caller gets an empty
        // value instead.
        root = PlistValue();
        error = "malformed property list";
        return false;
    }
    return true;
}

// Braces and blanks are dropped wherever they stand, so "{3, 4}" and "3,4" both give 3 and 4. The
// outputs stay untouched on failure, so callers can preset defaults.
bool parsePair(const std::string& text, float& a, float& b) {
    std::string s;
    for (char c : text)
        if (c != '{' && c != '}' && c != ' ') s.push_back(c);
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    double x, y;
    if (!toNumber(s.substr(0, comma), x) || !toNumber(s.substr(comma + 1), y)) return false;
    a = float(x), b = float(y);
    return true;
}

// The nesting of the braces is not checked: "{{2,4},{30,20}}" becomes "2,4,30,20" before it is
// split.
bool parseRectText(const std::string& text, float& x, float& y, float& w, float& h) {
    std::string s;
    for (char c : text)
        if (c != '{' && c != '}' && c != ' ') s.push_back(c);
    double v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The last field runs to the end of the text, so a fifth number leaves a comma in it and
        // toNumber refuses it.
        std::size_t end = (i < 3) ? s.find(',', start) : s.size();
        if (end == std::string::npos) return false;
        if (!toNumber(s.substr(start, end - start), v[i])) return false;
        start = end + 1;
    }
    x = float(v[0]), y = float(v[1]), w = float(v[2]), h = float(v[3]);
    return true;
}

}  // namespace ov
