// SPDX-License-Identifier: MIT
#include "WebQa.h"

#include "qa/PlayDump.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Answers text requests about the running game with JSON and runs scripts across frames. A request
// is a poll, an immediate dump or a script; a script is only loaded by the request, and the
// per-frame hook then advances it until it finishes or fails. Its outcome is stored as a
// ready-made answer that later polls carry under "last". One script runs at a time, and the
// running flag shared by both methods enforces this.
std::string answer(bool ok, const std::string& error, const std::string& dump, int running = -1, long frame = -1,
                   const std::string* last = nullptr) {
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    w.Key("ok");
    w.Bool(ok);
    if (!ok) {
        w.Key("error");
        w.String(error.c_str(), static_cast<rapidjson::SizeType>(error.size()));
    }
    // Negative defaults mean "leave the key out", so 0 can still be reported as a real value.
    if (running >= 0) {
        w.Key("running");
        w.Bool(running != 0);
    }
    if (frame >= 0) {
        w.Key("frame");
        w.Int64(frame);
    }
    if (!dump.empty()) {
        w.Key("dump");
        // RawValue copies the text in without escaping it, so the dump must already be a complete
        // JSON object.
        w.RawValue(dump.c_str(), dump.size(), rapidjson::kObjectType);
    }
    if (last && !last->empty()) {
        w.Key("last");
        w.RawValue(last->c_str(), last->size(), rapidjson::kObjectType);
    }
    w.EndObject();
    return out.GetString();
}

// The play state without its line break, ready to sit inside an answer.
std::string stateText() {
    std::string s = PlayDump::stateJson();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}
}  // namespace

WebQa::WebQa(ov::ScriptRunner& runner) : runner_(runner) {
    runner_.registerCommand(
        "dump",
        [this](const ov::ScriptRunner::Args& args, std::string& error) -> ov::ScriptRunner::Action {
            if (args.size() > 1 || (args.size() == 1 && args[0].empty())) {
                error = "expected dump [FILE]";
                return {};
            }
            if (args.empty()) {
                return [this]() {
                    dump_ = stateText();
                    return ov::ScriptRunner::Outcome{};
                };
            }
            const std::string& path = args[0];
            return [path]() {
                ov::ScriptRunner::Outcome outcome;
                if (!PlayDump::writeState(path)) outcome.error = "dump: cannot write " + path;
                return outcome;
            };
        },
        "dump [FILE]       write the play state as JSON to FILE; without FILE the answer carries it");
}

std::string WebQa::request(const std::string& text) {
    // Blank text is the poll. It is tested before the busy check so that progress can be read
    // while a script runs.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return answer(true, {}, {}, running_, frame_, &last_);
    if (running_) return answer(false, "busy: the last request is still running", {});
    // A lone dump on a single line skips the runner and is answered at once, without waiting for a
    // frame or changing "last".
    if (ov::ScriptRunner::splitWords(text) == ov::ScriptRunner::Args{"dump"} && text.find('\n') == std::string::npos)
        return answer(true, {}, stateText());
    if (!runner_.load(text, "qa")) return answer(false, runner_.error(), {});
    // Otherwise a script without a dump would report the state saved by the previous one.
    dump_.clear();
    running_ = true;
    return answer(true, {}, {}, 1);
}

void WebQa::beforeFrame(long frame) {
    // Recorded even when idle, so polls report the current frame.
    frame_ = frame;
    if (!running_) return;
    ov::ScriptRunner::Status s = runner_.advance();
    if (s == ov::ScriptRunner::Status::Running) return;
    running_ = false;
    // A failed script reports only its error; a dump it took before failing is not included.
    last_ = s == ov::ScriptRunner::Status::Failed ? answer(false, runner_.error(), {}) : answer(true, {}, dump_);
}
