// SPDX-License-Identifier: MIT
#include "platform/ScriptRunner.h"

#include "files/FileUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace ov {

// An empty usage falls back to the command's name, so help() still has something to print.
// Registering a name again replaces its handler, but steps already loaded keep the actions the old
// handler made.
void ScriptRunner::registerCommand(const std::string& name, Handler handler, const std::string& usage) {
    commands_[name] = Command{std::move(handler), usage.empty() ? name : usage};
}

// A `#` ends the line even inside a word: "tap 10 20 # hit" gives three words and "tap#x" gives
// one, "tap".
ScriptRunner::Args ScriptRunner::splitWords(const std::string& line) {
    Args words;
    std::string word;
    for (char c : line) {
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool ScriptRunner::parseNumber(const std::string& word, float& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // errno must be cleared first because strtod only sets it on a range error. The end check
    // refuses "12px", and `out` stays untouched on failure.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

bool ScriptRunner::parseCount(const std::string& word, int& out, int max) {
    // Ten digits at most keep `v` below 10^10, so it cannot overflow before it is compared with
    // `max`.
    if (word.empty() || word.size() > 10) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    out = static_cast<int>(v);
    return true;
}

void ScriptRunner::fail(int line, const std::string& message) {
    status_ = Status::Failed;
    errorLine_ = line;
    error_ = source_ + ":" + std::to_string(line) + ": " + message;
}

// Handlers check arguments here and return actions, but nothing runs until advance(). After a bad
// line the earlier steps stay in the list, and the Failed status keeps advance() from running
// them.
bool ScriptRunner::load(const std::string& text, const std::string& source) {
    steps_.clear();
    source_ = source;
    next_ = 0;
    waitLeft_ = 0;
    error_.clear();
    errorLine_ = 0;
    status_ = Status::Running;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error matches the text.
        ++number;
        Args words = splitWords(line);
        if (words.empty()) continue;
        auto it = commands_.find(words.front());
        if (it == commands_.end()) {
            fail(number, "unknown command \"" + words.front() + "\"");
            return false;
        }
        Args args(words.begin() + 1, words.end());
        std::string error;
        Action action = it->second.handler(args, error);
        if (!action || !error.empty()) {
            fail(number, error.empty() ? "bad arguments; usage: " + it->second.usage : error);
            return false;
        }
        steps_.push_back({number, std::move(action)});
    }
    return true;
}

bool ScriptRunner::loadFile(const std::string& path) {
    std::string text;
    if (!FileUtils::instance().readFile(path, text)) {
        source_ = path;
        steps_.clear();
        fail(0, "cannot read the script");
        return false;
    }
    return load(text, path);
}

// With waitFrames 3, this call leaves waitLeft_ at 2, the next two calls only count down, and the
// fourth runs the following line. An empty script finishes on its first call.
ScriptRunner::Status ScriptRunner::advance() {
    if (status_ != Status::Running) return status_;
    if (waitLeft_ > 0) {
        --waitLeft_;
        return status_;
    }
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_++];
        Outcome o = step.action();
        if (!o.error.empty()) {
            fail(step.line, o.error);
            return status_;
        }
        if (o.waitFrames > 0) {
            // This frame is the first of the wait.
            waitLeft_ = o.waitFrames - 1;
            return status_;
        }
    }
    status_ = Status::Finished;
    return status_;
}

std::string ScriptRunner::help() const {
    std::string out;
    for (const auto& [name, command] : commands_) out += "  " + command.usage + "\n";
    return out;
}

}  // namespace ov
