// SPDX-License-Identifier: MIT
#pragma once
// The desktop program's host: no advertisements, banners, gift wall or rating page; a QA file changes its answers.

#include "base/HostBridge.h"

#include <set>
#include <string>
#include <vector>

class DesktopHost : public HostBridge {
public:
    /// What the host answers; the defaults are those of a plain desktop player.
    struct Settings {
        int loadingTime = 0;            // ms, getLoadingTime: none, the title follows the first frame
        int giftCount = -1;             // getGiftCount: no gift counter
        bool rewardsVideo = false;      // cppCallHasRewardsVideo
        long long clockOffset = 0;      // seconds added to the game's clock (GameClock), to skip the gift's wait
        bool banner = false;            // showsBanner: true lays the screens out as a phone with a banner does
        std::set<std::string> missing;  // host methods that do not exist
    };

    DesktopHost() = default;
    explicit DesktopHost(Settings settings) : settings_(std::move(settings)) {}

    /// Reads a QA file (JSON object; keys "loadingTime", "giftCount", "rewardsVideo", "clockOffset",
    /// "missing", "banner"). A successful read also sets the game clock's offset.. A file that
    /// cannot be read or parsed logs one line and leaves the settings as they were; returns false then.
    bool loadQaFile(const std::string& path);
    /// Parses QA settings from JSON text; `source` names it in log lines.
    bool loadQaText(const std::string& text, const std::string& source);
    const Settings& settings() const { return settings_; }

    /// Remembers the QA file named on the command line (the desktop's --qa FILE) for qaFile().
    static void setQaFile(const std::string& path);
    /// The QA file named on the command line, or "".
    static const std::string& qaFile();

    HostAnswer callStatic(const std::string& method, const std::string& signature,
                          const std::vector<HostArg>& args) override;
    /// No banner on desktop unless the QA file asks for one.
    bool showsBanner() const override { return settings_.banner; }

private:
    Settings settings_;
};
