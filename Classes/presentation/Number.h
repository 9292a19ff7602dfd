// SPDX-License-Identifier: MIT
#pragma once
// Picture digits: named series of ten digit frames and the nodes that show an integer with them.

#include "core/Ref.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"

#include <map>
#include <set>
#include <string>
#include <vector>

/// Ten sprite frames, element d showing digit d.
class NumberSeries : public ov::Ref {
public:
    /// A new, empty, autoreleased series (nullptr when initialisation fails).
    static NumberSeries* create();
    /// Reserves room for the ten frames; always true.
    bool init();
    /// Appends the frames format(start) .. format(start + 9) from the sprite-frame cache; a bad pattern or a
    /// frame that is not cached logs one line and leaves the series incomplete.
    void loadNumber(const char* format, int start);
    /// The frame of digit `index` (0 to 9), or nullptr when there is none.
    ov::SpriteFrame* at(int index) const;
    /// Number of frames held.
    int size() const { return static_cast<int>(frames_.size()); }
    /// True when all ten digit frames are present.
    bool isComplete() const { return frames_.size() == 10; }

    /// True when `format` holds exactly one integer conversion (%d or %i, flags and width allowed) and
    /// otherwise only "%%": the one shape snprintf can be given safely.
    static bool isSafeDigitPattern(const char* format);

    NumberSeries() = default;

private:
    std::vector<ov::RefPtr<ov::SpriteFrame>> frames_;
};

/// Keeps the digit series by name and builds number nodes from them.
class Number {
public:
    /// Horizontal layout of a converted number. The game uses GRAVITY_CENTER everywhere.
    enum _gravity {
        GRAVITY_LEFT = 0,    // the row of cells ends on the node's origin (x from -W to 0)
        GRAVITY_CENTER = 1,  // the row of cells fills the node's box (x from 0 to W)
        GRAVITY_RIGHT = 2,   // the row of cells is centred on the node's origin (x from -W/2 to W/2)
    };

    /// The singleton, created on first call.
    static Number* getInstance();
    /// Releases every series and deletes the singleton.
    static void destroyInstance();

    /// Loads ten frames format(start)..format(start + 9) as the series `name`, replacing a series of that name.
    /// False (one log line, the stored series untouched) when the name is empty or a frame is missing.
    bool loadNumber(const char* name, const char* format, int start);
    /// The series stored under `name`, or nullptr.
    NumberSeries* getSeries(const std::string& name) const;
    /// A new autoreleased node showing `value` in the series `name`, digits as child sprites. An unknown series,
    /// a series without all ten frames or a negative value logs one line (once per cause) and gives an empty node.
    ov::Node* convert(const char* name, int value, _gravity gravity);

private:
    Number() = default;
    ~Number() = default;
    void reportOnce(const std::string& line);

    std::map<std::string, ov::RefPtr<NumberSeries>> series_;
    std::set<std::string> reported_;  // bad inputs already logged, so a broken font does not flood the log
};
