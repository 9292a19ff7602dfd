// SPDX-License-Identifier: MIT
#pragma once
// XML property lists (as written by sheet packers and particle tools) read into a small value tree.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {

/// One property-list value: a dictionary, array, string, number, boolean or data (Base64 text kept as is).
class PlistValue {
public:
    enum class Kind { None, Dict, Array, String, Integer, Real, Bool, Data };

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    /// The entry of a dictionary under `key`, or nullptr.
    const PlistValue* find(const std::string& key) const;
    /// Entries of a dictionary in file order.
    const std::vector<std::pair<std::string, PlistValue>>& entries() const { return dict_; }
    /// Elements of an array.
    const std::vector<PlistValue>& elements() const { return array_; }
    /// The text of a string, data, integer or real.
    const std::string& text() const { return text_; }
    /// A number (integer, real, or a string holding one); `fallback` for anything else.
    double number(double fallback = 0) const;
    /// A boolean (true/false, or a non-zero number); `fallback` for anything else.
    bool boolean(bool fallback = false) const;

    /// Number under `key`, or `fallback` when absent or not numeric.
    double number(const std::string& key, double fallback) const;
    /// String under `key`, or `fallback`.
    std::string string(const std::string& key, const std::string& fallback = "") const;

private:
    friend class PlistReader;
    Kind kind_ = Kind::None;
    std::string text_;
    std::vector<std::pair<std::string, PlistValue>> dict_;
    std::vector<PlistValue> array_;
};

/// Parsing of property-list documents.
class PropertyList {
public:
    /// Parses XML text; false (with `error` set) when it is not a property list with a root value.
    static bool parse(const std::string& xml, PlistValue& root, std::string& error);
};

/// Parses "{a,b}" into two numbers; false when malformed.
bool parsePair(const std::string& text, float& a, float& b);
/// Parses "{{x,y},{w,h}}" into four numbers; false when malformed.
bool parseRectText(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace ov
