// SPDX-License-Identifier: MIT
#pragma once
// A host for tests: records every call the game makes and answers as told.

#include "base/HostBridge.h"

#include <map>
#include <set>
#include <string>
#include <vector>

/// One call the game made to the host.
struct HostCall {
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
};

class RecordingHost : public HostBridge {
public:
    /// Every call, in order.
    std::vector<HostCall> calls;

    /// The int the host gives back for `method` (0 until set).
    void setAnswer(const std::string& method, int value) { answers_[method] = value; }
    /// Makes `method` missing (or present again).
    void setMissing(const std::string& method, bool missing = true);
    /// Number of calls made to `method`.
    int count(const std::string& method) const;
    /// Whether the host shows a banner (true, as a phone's host does, until set).
    void setBanner(bool shown) { banner_ = shown; }
    /// Forgets the recorded calls; answers and missing methods stay.
    void clear() { calls.clear(); }

    HostAnswer callStatic(const std::string& method, const std::string& signature,
                          const std::vector<HostArg>& args) override;
    bool showsBanner() const override { return banner_; }

private:
    std::map<std::string, int> answers_;
    std::set<std::string> missing_;
    bool banner_ = true;
};
