// SPDX-License-Identifier: MIT
#pragma once
// Shared test fixtures for the game: a fresh writable directory per test, a capture of log lines and the level on
// screen.

#include "persistence/DataManager.h"
#include "play/PlayLayer.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Transition.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orbveil_test {

/// A new temporary writable directory with the file access and the progress store reset around it.
class TempWritableDir {
public:
    TempWritableDir() {
        char pattern[] = "/tmp/orbveil-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "/tmp/orbveil-test-fallback";
        path_ += '/';
        DataManager::resetForTests();
        ov::FileUtils::instance().reset();
        ov::FileUtils::instance().setWritablePath(path_);
    }
    ~TempWritableDir() {
        DataManager::resetForTests();
        ov::FileUtils::instance().reset();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempWritableDir(const TempWritableDir&) = delete;
    TempWritableDir& operator=(const TempWritableDir&) = delete;

    /// The directory, with a trailing '/'.
    const std::string& path() const { return path_; }
    /// Full path of a file in the directory.
    std::string file(const std::string& name) const { return path_ + name; }
    /// True when the file exists.
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    /// Whole content of a file ("" when missing).
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// Writes a file, creating its folder.
    void write(const std::string& name, const std::string& data) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << data;
    }
    /// Names of the regular files directly in the directory.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

/// The play layer of the screen now showing (the incoming scene during a transition), or nullptr.
inline PlayLayer* playOnScreen() {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    if (auto* transition = dynamic_cast<ov::TransitionScene*>(scene)) scene = transition->getInScene();
    return PlayLayer::inScene(scene);
}

/// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = ov::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { ov::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    ov::LogSink previous_;
};

}  // namespace orbveil_test
